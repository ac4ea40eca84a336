-- on new.sql
INSERT INTO [Declarations] ([Variable], [Kind Of Variable], [Default Value], [Default Choices]) VALUES
    ('Name', 'Memo Overwrite', 'Ann', ''),
    ('Town', 'Memo Overwrite', 'Bath', '');
INSERT INTO [Form Order] ([ID], [Variable], [Message]) VALUES
    (0, 'Name', 'Name:'), (1, 'Town', 'Town:');
UPDATE [Templates] SET [Template] = 'letter.rtf';
UPDATE [Declarations] SET [_Key] = lower([Variable]);
WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 5000)
INSERT INTO [Declarations] ([Variable], [Kind Of Variable], [Default Value], [Default Choices], [_Key])
    SELECT 'V' || k, 'Memo Overwrite', 'v' || k, '', 'v' || k FROM n;
WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 5000)
INSERT INTO [Form Order] ([ID], [Variable], [Message]) SELECT k + 1, 'V' || k, 'Step ' || k FROM n;
