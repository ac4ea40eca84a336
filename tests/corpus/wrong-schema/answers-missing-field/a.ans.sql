CREATE TABLE [On Execution] ([Variable] TEXT PRIMARY KEY, [_Key] TEXT UNIQUE);
INSERT INTO [On Execution] VALUES ('Name', 'name');
