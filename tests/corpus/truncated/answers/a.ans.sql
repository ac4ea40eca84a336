-- on onexec.sql
INSERT INTO [On Execution] ([Variable], [Value], [_Key]) VALUES
    ('Name', 'Bob', 'name'), ('Town', 'York', 'town');
