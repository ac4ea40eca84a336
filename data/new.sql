-- The blank template definition file: the four tables, and the single rows of Templates and
-- Auto Save that the editor edits in place. Every text field reads as "" when left unset.
-- The index "PrimaryKey" of a table is its primary key.
--
-- Variables are one when their names differ only in the case of letters, of any letter
-- ("Ärger" and "ärger"). SQLite alone folds only ASCII, so the programs keep each name
-- case-folded in [_Key], a plain text column under a UNIQUE index: any SQLite tool reads and
-- changes the file without a collation or function of ours. A row added by another tool may
-- leave [_Key] empty; the programs fold its name themselves and refuse a file in which two
-- names fold alike. A rename by another tool drops the stale key (trigger below).
PRAGMA journal_mode = DELETE;

CREATE TABLE [Declarations] (
    [Variable]          TEXT NOT NULL PRIMARY KEY,
    [Kind Of Variable]  TEXT NOT NULL DEFAULT 'Memo Insert',
    [Default Value]     TEXT NOT NULL DEFAULT '',
    [Default Choices]   TEXT NOT NULL DEFAULT '',
    [Database Filename] TEXT NOT NULL DEFAULT '',
    [Database Type]     TEXT NOT NULL DEFAULT '',
    [Database Table]    TEXT NOT NULL DEFAULT '',
    [Database Field]    TEXT NOT NULL DEFAULT '',
    [Database Updates]  TEXT NOT NULL DEFAULT '',
    [File Directory]    TEXT NOT NULL DEFAULT '',
    [_Key]              TEXT UNIQUE
);

CREATE TRIGGER [Declarations renamed] AFTER UPDATE OF [Variable] ON [Declarations]
    WHEN NEW.[_Key] IS OLD.[_Key]
BEGIN
    UPDATE [Declarations] SET [_Key] = NULL WHERE rowid = NEW.rowid;
END;

-- ID is unique, so no renumbering can ever leave two steps at one position.
CREATE TABLE [Form Order] (
    [ID]       INTEGER NOT NULL UNIQUE,
    [Variable] TEXT NOT NULL DEFAULT '',
    [Message]  TEXT NOT NULL DEFAULT ''
);

CREATE TABLE [Templates] (
    [Template] TEXT NOT NULL DEFAULT ''
);

CREATE TABLE [Auto Save] (
    [Base Directory] TEXT NOT NULL DEFAULT '',
    [AutoSave]       TEXT NOT NULL DEFAULT ''
);

-- A new form names no template yet: new.rtf is only what Select File copies for a new one,
-- and a form naming it would have every author edit the blank all later templates start from.
INSERT INTO [Templates] ([Template]) VALUES ('');
INSERT INTO [Auto Save] ([Base Directory], [AutoSave]) VALUES ('/current/', '');
