-- on new.sql
INSERT INTO [Declarations] ([Variable], [Kind Of Variable], [Default Value], [Default Choices]) VALUES
    ('Name', 'Memo Overwrite', 'Ann', ''),
    ('Town', 'Memo Overwrite', 'Bath', '');
INSERT INTO [Form Order] ([ID], [Variable], [Message]) VALUES
    (0, 'Name', 'Name:'), (1, 'Town', 'Town:');
UPDATE [Templates] SET [Template] = 'letter.rtf';
UPDATE [Declarations] SET [_Key] = lower([Variable]);
