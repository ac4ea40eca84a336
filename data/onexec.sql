-- The run-state database: one row per variable of the loaded form. Answer files are plain
-- copies of it. The index "PrimaryKey" of a table is its primary key.
PRAGMA journal_mode = DELETE;

CREATE TABLE [On Execution] (
    [Variable] TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    [Value]    TEXT NOT NULL DEFAULT ''
);

-- Stored queries, run by name.
CREATE TABLE [_StoredQueries] (
    [Name] TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    [SQL]  TEXT NOT NULL
);

INSERT INTO [_StoredQueries] ([Name], [SQL]) VALUES ('EmptyIt', 'DELETE * FROM [On Execution];');
