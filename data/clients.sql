-- The sample look-up database: clients whose details the quotation letter's last-name step
-- looks up ("&Approximate", Alt+A). A plain SQLite file that any tool can open and change.
CREATE TABLE Clients (
    LastName TEXT NOT NULL DEFAULT '',
    Title TEXT NOT NULL DEFAULT '',
    Address TEXT NOT NULL DEFAULT ''
);
CREATE INDEX ClientsByLastName ON Clients (LastName);

-- An address holds the lines below the name: the letter writes the name from Title and LastName.
INSERT INTO Clients (LastName, Title, Address) VALUES
    ('Smith', 'Dr.', '12 High Street' || char(13, 10) || 'Bristol BS1 4DJ'),
    ('Smithers', 'Mr.', 'Smithers & Sons Ltd' || char(13, 10) || '3 Mill Lane' || char(13, 10) || 'Leeds LS1 5AB'),
    ('Smythe', 'Mrs.', '7 Park Road' || char(13, 10) || 'York YO1 7HH'),
    ('Jones', 'Ms.', '45 Queen''s Avenue' || char(13, 10) || 'Cardiff CF10 2BH'),
    ('O''Brien', 'Mr.', '9 Harbour View' || char(13, 10) || 'Cork T12 X2Y3');
