/*
  Roles of the ZUVA receiving centre database (runs after zuva_schema.sql).

  Nothing is granted to PUBLIC: a database account reaches the data as the owner, or through one
  of these roles.

    ZUVA_OPERATER  read and report: reads every table, view and procedure; changes only the
                   user's own settings: in KORISNICI the own row's display block, contact data and
                   collective notification; in PRAVA the display and notification columns of the
                   own rows; GRUPE_STANICA the own groups (insert, change, delete); DOKUMENTACIJA
                   the own notes, plus the empty placeholder of a shared help topic that the
                   program creates on first opening. Nothing else: no rating curves, stations,
                   measurements, queued station messages or other users.
    ZUVA_ADMIN     full: reads and writes every table, runs every procedure; no changes to the
                   database's structure (that stays with the owner).

  Each role is held by an account of its own (<role>_SERVIS), through which the centre's service
  attaches for its users mapped to that role. One role per account keeps a session from taking up
  a wider role of the same account where the engine allows SET ROLE.

  Which rows are a user's own: the service names the user of a restricted attachment once, right
  after attaching, with ZUVA_PRIJAVA_SESIJE; the name is kept in a temporary table that the role
  itself can neither read nor write, and cannot be named again in that attachment. The triggers
  below compare the rows against the KORISNICI row of that name.
*/

CREATE ROLE ZUVA_OPERATER;
CREATE ROLE ZUVA_ADMIN;

GRANT ZUVA_OPERATER TO USER ZUVA_OPERATER_SERVIS;
GRANT ZUVA_ADMIN TO USER ZUVA_ADMIN_SERVIS;

CREATE EXCEPTION ZUVA_TUDJI_PODACI 'Korisnik smije mijenjati samo svoje podatke.';
CREATE EXCEPTION ZUVA_SESIJA_IMENOVANA 'Korisnik ove veze s bazom već je zadan.';

/* The user of this attachment; one row at most. */
CREATE GLOBAL TEMPORARY TABLE ZUVA_SESIJA (
  NAZIV             VARCHAR(40) NOT NULL
) ON COMMIT PRESERVE ROWS;

COMMIT;

SET TERM ^ ;

CREATE PROCEDURE ZUVA_PRIJAVA_SESIJE (NAZIV VARCHAR(40))
AS
BEGIN
  IF (EXISTS (SELECT 1 FROM ZUVA_SESIJA)) THEN
    EXCEPTION ZUVA_SESIJA_IMENOVANA;
  INSERT INTO ZUVA_SESIJA (NAZIV) VALUES (:NAZIV);
END^

/* "kod" of the attachment's user; NULL when none was named or the name is not exactly one user. */
CREATE FUNCTION ZUVA_KOD_SESIJE
RETURNS INTEGER
AS
DECLARE VARIABLE ime VARCHAR(40);
DECLARE VARIABLE broj INTEGER;
DECLARE VARIABLE kod INTEGER;
BEGIN
  ime = NULL;
  SELECT FIRST 1 NAZIV FROM ZUVA_SESIJA INTO :ime;
  IF (ime IS NULL) THEN
    RETURN NULL;
  SELECT COUNT(*), MIN("kod") FROM KORISNICI WHERE "naziv" = :ime INTO :broj, :kod;
  IF (broj <> 1) THEN
    RETURN NULL;
  RETURN kod;
END^

CREATE TRIGGER KORISNICI_VLASNIK FOR KORISNICI ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 10 AS
DECLARE VARIABLE kod INTEGER;
BEGIN
  IF (CURRENT_ROLE = 'ZUVA_OPERATER') THEN
  BEGIN
    kod = ZUVA_KOD_SESIJE();
    IF (NOT UPDATING OR kod IS NULL OR OLD."kod" IS DISTINCT FROM kod OR NEW."kod" IS DISTINCT FROM kod) THEN
      EXCEPTION ZUVA_TUDJI_PODACI;
  END
END^

CREATE TRIGGER PRAVA_VLASNIK FOR PRAVA ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 10 AS
DECLARE VARIABLE kod INTEGER;
BEGIN
  IF (CURRENT_ROLE = 'ZUVA_OPERATER') THEN
  BEGIN
    kod = ZUVA_KOD_SESIJE();
    IF (NOT UPDATING OR kod IS NULL OR OLD."korisnik" IS DISTINCT FROM kod OR NEW."korisnik" IS DISTINCT FROM kod) THEN
      EXCEPTION ZUVA_TUDJI_PODACI;
  END
END^

CREATE TRIGGER GRUPE_STANICA_VLASNIK FOR GRUPE_STANICA ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 10 AS
DECLARE VARIABLE kod INTEGER;
BEGIN
  IF (CURRENT_ROLE = 'ZUVA_OPERATER') THEN
  BEGIN
    kod = ZUVA_KOD_SESIJE();
    IF (kod IS NULL OR (NOT INSERTING AND OLD."korisnik" IS DISTINCT FROM kod)
        OR (NOT DELETING AND NEW."korisnik" IS DISTINCT FROM kod)) THEN
      EXCEPTION ZUVA_TUDJI_PODACI;
  END
END^

/* Own notes have VLASNIK = KORISNIK = the user's code. A shared topic (-999) may only be created
   empty: the program does so when a topic is opened for the first time. */
CREATE TRIGGER DOKUMENTACIJA_VLASNIK FOR DOKUMENTACIJA ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 10 AS
DECLARE VARIABLE kod INTEGER;
BEGIN
  IF (CURRENT_ROLE = 'ZUVA_OPERATER') THEN
  BEGIN
    kod = ZUVA_KOD_SESIJE();
    IF (INSERTING AND NEW.VLASNIK = -999 AND NEW.KORISNIK = -999 AND COALESCE(CHAR_LENGTH(NEW.TEKST), 0) = 0) THEN
      EXIT;
    IF (kod IS NULL OR (NOT INSERTING AND (OLD.VLASNIK IS DISTINCT FROM kod OR OLD.KORISNIK IS DISTINCT FROM kod))
        OR (NOT DELETING AND (NEW.VLASNIK IS DISTINCT FROM kod OR NEW.KORISNIK IS DISTINCT FROM kod))) THEN
      EXCEPTION ZUVA_TUDJI_PODACI;
  END
END^

SET TERM ; ^

COMMIT;

SET TERM ^ ;

/* Both roles on every table, view, procedure, function and sequence of the schema, so that objects
   added later need no list kept here. The session table stays out of reach. */
EXECUTE BLOCK AS
DECLARE VARIABLE ime VARCHAR(63);
BEGIN
  FOR SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS
      WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$RELATION_NAME <> 'ZUVA_SESIJA' INTO :ime DO
  BEGIN
    EXECUTE STATEMENT 'GRANT SELECT ON "' || ime || '" TO ROLE ZUVA_OPERATER';
    EXECUTE STATEMENT 'GRANT ALL ON "' || ime || '" TO ROLE ZUVA_ADMIN';
  END
  FOR SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :ime DO
  BEGIN
    EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE "' || ime || '" TO ROLE ZUVA_OPERATER';
    EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE "' || ime || '" TO ROLE ZUVA_ADMIN';
  END
  FOR SELECT TRIM(RDB$FUNCTION_NAME) FROM RDB$FUNCTIONS
      WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS NULL INTO :ime DO
  BEGIN
    EXECUTE STATEMENT 'GRANT EXECUTE ON FUNCTION "' || ime || '" TO ROLE ZUVA_OPERATER';
    EXECUTE STATEMENT 'GRANT EXECUTE ON FUNCTION "' || ime || '" TO ROLE ZUVA_ADMIN';
  END
  FOR SELECT TRIM(RDB$EXCEPTION_NAME) FROM RDB$EXCEPTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :ime DO
  BEGIN
    EXECUTE STATEMENT 'GRANT USAGE ON EXCEPTION "' || ime || '" TO ROLE ZUVA_OPERATER';
    EXECUTE STATEMENT 'GRANT USAGE ON EXCEPTION "' || ime || '" TO ROLE ZUVA_ADMIN';
  END
  FOR SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :ime DO
    EXECUTE STATEMENT 'GRANT USAGE ON SEQUENCE "' || ime || '" TO ROLE ZUVA_ADMIN';
END^

SET TERM ; ^

COMMIT;

/* What an operator changes (the columns the program edits for a user who is not an administrator). */
GRANT UPDATE ("konfig", "telefon", "email", "adresa", "komentar", "sati_dojave", "zbir_doj")
  ON KORISNICI TO ROLE ZUVA_OPERATER;
GRANT UPDATE ("prikaz", "pozicija", "pomak", "min_prik", "max_prik", "graf", "dojava", "email_tip",
              "sati_dojave", "dojava_u_sate", "poc_sat", "zav_sat", "doj_prot", "red_prirast",
              "van_prirast", "pod_min", "pod_max")
  ON PRAVA TO ROLE ZUVA_OPERATER;
GRANT INSERT, UPDATE, DELETE ON GRUPE_STANICA TO ROLE ZUVA_OPERATER;
GRANT USAGE ON SEQUENCE SEQ_GRUPE_STANICA TO ROLE ZUVA_OPERATER;
GRANT INSERT, UPDATE ON DOKUMENTACIJA TO ROLE ZUVA_OPERATER;

/* The session table is reached only through these two. */
GRANT SELECT, INSERT ON ZUVA_SESIJA TO PROCEDURE ZUVA_PRIJAVA_SESIJE;
GRANT SELECT ON ZUVA_SESIJA TO FUNCTION ZUVA_KOD_SESIJE;
