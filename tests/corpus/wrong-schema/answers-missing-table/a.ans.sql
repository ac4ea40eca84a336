CREATE TABLE [Other] ([Variable] TEXT);
