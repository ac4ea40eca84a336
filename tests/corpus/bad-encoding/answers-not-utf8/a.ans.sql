-- on onexec.sql
INSERT INTO [On Execution] ([Variable], [Value], [_Key]) VALUES
    ('Name', 'Bob', 'name'), ('Town', 'York', 'town');
UPDATE [On Execution] SET [Value] = CAST(x'41ff42c328' AS TEXT) WHERE [_Key] = 'name';
