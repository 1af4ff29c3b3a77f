-- Parchmoria register, SQLite.
-- Dates are text "YYYY-MM-DD HH:MM:SS" (a date without time is midnight), so
-- that a range compares with both ends included. Columns carry no collation of
-- the program's, so that any SQLite tool can check, compact and dump the file;
-- the program's statements sort and compare names with the collation "names"
-- (case-insensitive, Unicode-aware) that it registers on every connection.
-- Every statement ends with ";" at the end of a line.

CREATE TABLE tbl_Contacts (
  ContactID INTEGER PRIMARY KEY AUTOINCREMENT,
  CompanyName TEXT,
  Title TEXT,
  Dear TEXT,
  FullName TEXT,
  Address TEXT,
  City TEXT,
  StateOrProvince TEXT,
  PostalCode TEXT,
  Region TEXT,
  Country TEXT,
  EmailName TEXT,
  Notes TEXT
);

CREATE TABLE tbl_Phones (
  PhoneID INTEGER PRIMARY KEY AUTOINCREMENT,
  ContactID INTEGER REFERENCES tbl_Contacts (ContactID) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED,
  PhoneName TEXT,
  PhoneNumber TEXT
);

CREATE TABLE tbl_HomePages (
  HomeID INTEGER PRIMARY KEY AUTOINCREMENT,
  ContactID INTEGER REFERENCES tbl_Contacts (ContactID) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED,
  Description TEXT,
  HomeWWW TEXT
);

CREATE TABLE tbl_Document_Categories (
  KategID INTEGER PRIMARY KEY AUTOINCREMENT,
  DokKategorija TEXT,
  Mnemonic TEXT CHECK (Mnemonic IS NULL OR length(Mnemonic) <= 3),
  DokKategDaug TEXT,
  DokTemplates TEXT,
  DokTemplatesExel TEXT,
  DokTemplatesPowPoint TEXT
);

-- KategID may be 0 for a row that is not yet tied to a category (the
-- category tree clears such rows), so the link is kept by a trigger that
-- deletes a category's subcategories with it, not by a foreign key.
CREATE TABLE tbl_Sub_Categories (
  SubKategID INTEGER PRIMARY KEY AUTOINCREMENT,
  KategID INTEGER,
  DokSubKategorija TEXT,
  SubPathToFiles TEXT,
  SubDokTemplates TEXT,
  SubDokTemplatesExel TEXT,
  SubDokTemplatesPowPoint TEXT
);

CREATE TRIGGER trg_Document_Categories_Delete AFTER DELETE ON tbl_Document_Categories
BEGIN DELETE FROM tbl_Sub_Categories WHERE KategID = OLD.KategID; END;

-- ContactID, KategID and SubKategID use 0 or Null for "none" and a deleted
-- category leaves its documents in place, so they carry no foreign key.
CREATE TABLE tbl_Documents (
  RastasID INTEGER PRIMARY KEY AUTOINCREMENT,
  DokGavSiuntData TEXT CHECK (DokGavSiuntData IS NULL OR DokGavSiuntData GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  DokRegistracData TEXT CHECK (DokRegistracData IS NULL OR DokRegistracData GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  DokRegistracIndeksas TEXT,
  DokAntraste TEXT,
  DokPastaba TEXT,
  DokVykdytojas TEXT,
  DokIvykdymoZyma TEXT,
  RastoKel TEXT,
  ContactID INTEGER,
  KategID INTEGER,
  SubKategID INTEGER,
  KryptisID INTEGER
);

CREATE TABLE tbl_Tickler (
  TicklerID INTEGER PRIMARY KEY AUTOINCREMENT,
  RastasID INTEGER REFERENCES tbl_Documents (RastasID) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED,
  TicklerDate TEXT CHECK (TicklerDate IS NULL OR TicklerDate GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  TicklerText TEXT
);

CREATE TABLE tbl_Sub_Documents (
  SubRastasID INTEGER PRIMARY KEY AUTOINCREMENT,
  RastasID INTEGER REFERENCES tbl_Documents (RastasID) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED,
  SubDocDescript TEXT,
  SubRastGavimoData TEXT CHECK (SubRastGavimoData IS NULL OR SubRastGavimoData GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  ContactID INTEGER,
  SubRastoKelias TEXT
);

CREATE INDEX idx_Documents_DokRegistracData ON tbl_Documents (DokRegistracData);
CREATE INDEX idx_Documents_KategID ON tbl_Documents (KategID);
CREATE INDEX idx_Documents_SubKategID ON tbl_Documents (SubKategID);
CREATE INDEX idx_Documents_ContactID ON tbl_Documents (ContactID);
CREATE INDEX idx_Tickler_RastasID ON tbl_Tickler (RastasID);
CREATE INDEX idx_Sub_Documents_RastasID ON tbl_Sub_Documents (RastasID);
CREATE INDEX idx_Sub_Categories_KategID ON tbl_Sub_Categories (KategID);
CREATE INDEX idx_Phones_ContactID ON tbl_Phones (ContactID);
CREATE INDEX idx_HomePages_ContactID ON tbl_HomePages (ContactID);
CREATE INDEX idx_Contacts_FullName ON tbl_Contacts (FullName);

CREATE VIEW qry_Phones AS
SELECT tbl_Contacts.FullName AS FullName, tbl_Contacts.ContactID AS ContactID,
       tbl_Phones.PhoneName AS PhoneName, tbl_Phones.PhoneNumber AS PhoneNumber
FROM tbl_Contacts INNER JOIN tbl_Phones ON tbl_Phones.ContactID = tbl_Contacts.ContactID;

-- The documents registered in the current calendar month.
CREATE VIEW qry_This_Month AS
SELECT c.DokKategorija AS DokKategorija, d.KategID AS KategID, d.DokRegistracData AS DokRegistracData,
       d.DokRegistracIndeksas AS DokRegistracIndeksas, d.DokAntraste AS DokAntraste,
       k.FullName AS FullName, d.RastasID AS RastasID
FROM tbl_Documents d
LEFT JOIN tbl_Document_Categories c ON c.KategID = d.KategID
LEFT JOIN tbl_Contacts k ON k.ContactID = d.ContactID
WHERE d.DokRegistracData >= strftime('%Y-%m-01 00:00:00', 'now', 'localtime')
  AND d.DokRegistracData < strftime('%Y-%m-%d 00:00:00', 'now', 'localtime', 'start of month', '+1 month');

-- The documents registered in the previous calendar month.
CREATE VIEW qry_Previous_Month AS
SELECT c.DokKategorija AS DokKategorija, d.KategID AS KategID, d.DokRegistracData AS DokRegistracData,
       d.DokRegistracIndeksas AS DokRegistracIndeksas, d.DokAntraste AS DokAntraste,
       k.FullName AS FullName, d.RastasID AS RastasID
FROM tbl_Documents d
LEFT JOIN tbl_Document_Categories c ON c.KategID = d.KategID
LEFT JOIN tbl_Contacts k ON k.ContactID = d.ContactID
WHERE d.DokRegistracData >= strftime('%Y-%m-%d 00:00:00', 'now', 'localtime', 'start of month', '-1 month')
  AND d.DokRegistracData < strftime('%Y-%m-01 00:00:00', 'now', 'localtime');
