-- The sample form: a quotation letter that uses every kind of variable, a message step,
-- default choices, a multi-line memo, optional sections, the three keywords and the memo
-- tools: a client look-up and file insertion.
-- Runs after new.sql. char(13, 10) is the stored line break.

INSERT INTO [Declarations] ([Variable], [Kind Of Variable], [Default Value], [Default Choices]) VALUES
    ('Title', 'List', 'Ms.', 'Mr.' || char(13, 10) || 'Mrs.' || char(13, 10) || 'Ms.' || char(13, 10) || 'Dr.'),
    ('LastName', 'Memo Overwrite', '', ''),
    ('Address', 'Memo Insert', '', ''),
    ('Subject', 'Memo Overwrite', 'Your enquiry', ''),
    ('Product', 'Memo Insert', '', ''),
    ('Quantity', 'Memo Overwrite', '', ''),
    ('Amount', 'Memo Overwrite', '', ''),
    ('Discount', 'Memo Overwrite', '', ''),
    ('ValidUntil', 'Date', '', ''),
    ('Delivery', 'Memo Insert', 'Delivery within five working days of your order.',
        'Delivery within five working days of your order.' || char(13, 10) ||
        'Delivery free of charge to your premises.' || char(13, 10) ||
        'Collection from our warehouse.'),
    ('PostScript', 'Memo Insert', '', '');

INSERT INTO [Form Order] ([ID], [Variable], [Message]) VALUES
    (0, '<message>', 'This form writes a quotation letter.' || char(13, 10) ||
        'Fill in each step; leave optional steps empty and their sentences drop out of the letter.'),
    (1, 'Title', 'How should the recipient be addressed?'),
    (2, 'LastName', 'The recipient''s last name:'),
    (3, 'Address', 'The recipient''s full postal address, one line per address line:'),
    (4, 'Subject', 'The subject of the letter:'),
    (5, 'Product', 'The product or service you are quoting for:'),
    (6, 'Quantity', 'How many units (optional):'),
    (7, 'Amount', 'The total price, with its currency:'),
    (8, 'Discount', 'A discount granted on this order (optional, e.g. 5%):'),
    (9, 'ValidUntil', 'The offer is valid until:'),
    (10, 'Delivery', 'Delivery terms:'),
    (11, 'PostScript', 'A postscript (optional):'),
    (12, '<message>', 'All values are filled in.' || char(13, 10) ||
        'Choose Generate in the File menu to open the letter in your word processor.');

-- The last name is looked up in the sample clients (the program directory's clients.db); a
-- match fills in the title and the address. The postscript can be taken from a text file.
UPDATE [Declarations] SET [Database Filename] = '/current//clients.db',
    [Database Table] = 'Clients', [Database Field] = 'LastName',
    [Database Updates] = 'LastName<referenced to>LastName' || char(13, 10) ||
        'Title<referenced to>Title' || char(13, 10) || 'Address<referenced to>Address'
    WHERE [Variable] = 'LastName';
UPDATE [Declarations] SET [File Directory] = '/current/' WHERE [Variable] = 'PostScript';

UPDATE [Templates] SET [Template] = 'sample.rtf';
UPDATE [Auto Save] SET [Base Directory] = '/current/',
    [AutoSave] = 'LastName' || char(13, 10) || 'Subject';

-- Every name here is ASCII, so lower() folds it as the programs do.
UPDATE [Declarations] SET [_Key] = lower([Variable]);
