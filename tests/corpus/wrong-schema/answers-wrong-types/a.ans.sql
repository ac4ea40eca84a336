CREATE TABLE [On Execution] ([Variable] TEXT PRIMARY KEY, [Value], [_Key] TEXT UNIQUE);
INSERT INTO [On Execution] VALUES ('Name', 12, 'name'), ('Town', x'00ff', 'town');
