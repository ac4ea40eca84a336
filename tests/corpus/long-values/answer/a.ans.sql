-- on onexec.sql
INSERT INTO [On Execution] ([Variable], [Value], [_Key]) VALUES
    ('Name', 'Bob', 'name'), ('Town', 'York', 'town');
UPDATE [On Execution] SET [Value] = printf('%.40000c', 'x') WHERE [_Key] = 'name';
