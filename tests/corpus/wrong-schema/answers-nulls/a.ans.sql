CREATE TABLE [On Execution] ([Variable] TEXT PRIMARY KEY, [Value] TEXT, [_Key] TEXT UNIQUE);
INSERT INTO [On Execution] VALUES ('Name', NULL, 'name'), ('Town', 'York', 'town');
