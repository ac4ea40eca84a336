-- The run-state database: one row per variable of the loaded form. Answer files are plain
-- copies of it. The index "PrimaryKey" of a table is its primary key; [_Key] holds the
-- case-folded name, kept as in the Declarations of new.sql (see there).
PRAGMA journal_mode = DELETE;

CREATE TABLE [On Execution] (
    [Variable] TEXT NOT NULL PRIMARY KEY,
    [Value]    TEXT NOT NULL DEFAULT '',
    [_Key]     TEXT UNIQUE
);

CREATE TRIGGER [On Execution renamed] AFTER UPDATE OF [Variable] ON [On Execution]
    WHEN NEW.[_Key] IS OLD.[_Key]
BEGIN
    UPDATE [On Execution] SET [_Key] = NULL WHERE rowid = NEW.rowid;
END;

-- Stored queries, run by name.
CREATE TABLE [_StoredQueries] (
    [Name] TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    [SQL]  TEXT NOT NULL
);

INSERT INTO [_StoredQueries] ([Name], [SQL]) VALUES ('EmptyIt', 'DELETE * FROM [On Execution];');
