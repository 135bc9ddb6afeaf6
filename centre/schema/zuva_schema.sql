/*
  ZUVA receiving centre database, Firebird 3 (dialect 3, default character set WIN1250).

  Run it on a freshly created database, e.g.
      CREATE DATABASE 'zuva.fdb' USER 'SYSDBA' PAGE_SIZE 16384 DEFAULT CHARACTER SET WIN1250;
  followed by this script and then zuva_uloge.sql (the roles) in isql-fb, or through
  zuva::centre::SchemaRunner (schemarunner.h), which runs both and which the demo database generator
  and the tests use.

  Naming: most columns are lower case and must be written in double quotes; the tables SEBA,
  DOKUMENTACIJA, POSLATI_STANICI, GPRS_PORUKE and PRIKLJUCENE_STANICE use upper-case column names,
  ZUVA_SMSLOG uses the mixed-case names "Termin", "Stanica", "Tip", "Opis", "Info".
  Key columns come first in every edited table: the client's delta handler takes the first columns
  of a result as its key.

  Time stamps are central European standard time all year; the midnight that ends a day is stored
  as 23:59:59 of that day.
*/

SET SQL DIALECT 3;

/* ------------------------------------------------------------------ users and rights */

CREATE SEQUENCE SEQ_KORISNICI;

CREATE TABLE KORISNICI (
  "kod"             INTEGER NOT NULL,
  "naziv"           VARCHAR(40),
  "sifra"           VARCHAR(40),
  "program"         VARCHAR(1) DEFAULT 'D',
  "admin"           VARCHAR(1) DEFAULT 'N',
  "prava_pristupa"  INTEGER DEFAULT 0,
  "konfig"          VARCHAR(140),
  "sati_dojave"     INTEGER,
  "adresa"          VARCHAR(100),
  "email"           VARCHAR(100),
  "telefon"         VARCHAR(30),
  "komentar"        VARCHAR(500),
  "pripadnost"      VARCHAR(60),
  "poslano_email"   INTEGER DEFAULT 0,
  "poslano_sms"     INTEGER DEFAULT 0,
  "zbir_doj"        SMALLINT DEFAULT 0,
  CONSTRAINT PK_KORISNICI PRIMARY KEY ("kod")
);

CREATE TABLE PRAVA (
  "korisnik"        INTEGER NOT NULL,
  "stanica"         INTEGER NOT NULL,
  "kanal"           SMALLINT NOT NULL,
  "aktivna"         VARCHAR(1) DEFAULT 'D',
  "prikaz"          VARCHAR(1) DEFAULT 'N',
  "pozicija"        INTEGER,
  "senzor"          VARCHAR(40),
  "jedinica"        VARCHAR(10),
  "br_dec"          SMALLINT,
  "graf"            SMALLINT DEFAULT -1,
  "min_prik"        DOUBLE PRECISION,
  "max_prik"        DOUBLE PRECISION,
  "pomak"           DOUBLE PRECISION,
  "prik_apsolut"    VARCHAR(1) DEFAULT 'N',
  "dojava"          INTEGER DEFAULT 0,
  "email_tip"       SMALLINT,
  "sati_dojave"     INTEGER,
  "dojava_u_sate"   INTEGER,
  "poc_sat"         SMALLINT,
  "zav_sat"         SMALLINT,
  "doj_prot"        VARCHAR(1) DEFAULT 'N',
  "napon_min"       DOUBLE PRECISION,
  "red_prirast"     DOUBLE PRECISION,
  "van_prirast"     DOUBLE PRECISION,
  "pod_min"         DOUBLE PRECISION,
  "pod_max"         DOUBLE PRECISION,
  CONSTRAINT PK_PRAVA PRIMARY KEY ("korisnik", "stanica", "kanal")
);

CREATE SEQUENCE SEQ_GRUPE_STANICA;

CREATE TABLE GRUPE_STANICA (
  "grupa"           INTEGER NOT NULL,
  "korisnik"        INTEGER,
  "naziv"           VARCHAR(60),
  "stanice"         VARCHAR(4000),
  "konfig_prik"     VARCHAR(140),
  CONSTRAINT PK_GRUPE_STANICA PRIMARY KEY ("grupa")
);

/* ------------------------------------------------------------------ stations */

CREATE TABLE STANICE (
  "qtmm_sifra"            INTEGER NOT NULL,
  "sifra"                 VARCHAR(20),
  "ime"                   VARCHAR(16),
  "puno_ime"              VARCHAR(60),
  "vodotok"               VARCHAR(40),
  "opis"                  BLOB SUB_TYPE TEXT,
  "vlasnik"               VARCHAR(60),
  "pripadnost"            INTEGER,
  "aktivna"               VARCHAR(1) DEFAULT 'D',
  "qtmm_tip"              INTEGER DEFAULT 0,
  "tip_stanice"           SMALLINT DEFAULT 1,
  "tip_veze"              SMALLINT DEFAULT 0,
  "sati_dojave"           VARCHAR(24),
  "sati_zahtjeva_dojave"  VARCHAR(24),
  "sms_interval"          INTEGER,
  "br_kanala"             SMALLINT DEFAULT 1,
  "opis_senzora1"         VARCHAR(40),
  "opis_senzora2"         VARCHAR(40),
  "jedinica1"             VARCHAR(10),
  "jedinica2"             VARCHAR(10),
  "br_dec1"               SMALLINT DEFAULT 0,
  "br_dec2"               SMALLINT DEFAULT 0,
  "apsolutno"             VARCHAR(1) DEFAULT 'N',
  "kota_nule"             DOUBLE PRECISION,
  "protok"                VARCHAR(1) DEFAULT 'N',
  "ls_protok"             VARCHAR(1) DEFAULT 'N',
  "z_termin"              TIMESTAMP,
  "z_napon"               DOUBLE PRECISION,
  "z_temperatura"         DOUBLE PRECISION,
  "z_razina"              INTEGER,
  "z_razina2"             INTEGER,
  "prik_apsolut"          VARCHAR(1) DEFAULT 'N',
  "min_pod"               INTEGER,
  "max_pod"               INTEGER,
  "min_pod2"              INTEGER,
  "max_pod2"              INTEGER,
  "prirast"               INTEGER,
  "prirast2"              INTEGER,
  "srednjak"              VARCHAR(1) DEFAULT 'N',
  "interval_mjerenja"     INTEGER,
  "sms_poruka"            BLOB SUB_TYPE TEXT,
  "sms_provjera"          INTEGER,
  "ljetna_dojava"         VARCHAR(1) DEFAULT 'N',
  "traziti_datum_dojavu"  INTEGER,
  "traziti_dnevnu_dojavu" VARCHAR(1) DEFAULT 'N',
  "gsm_broj"              VARCHAR(20),
  "gsm_racun"             DOUBLE PRECISION,
  "gsm_cijena"            DOUBLE PRECISION,
  "gsm_korisnik"          VARCHAR(30),
  "gsm_sifra"             VARCHAR(30),
  "primljeno_sms"         INTEGER DEFAULT 0,
  "k_napona"              DOUBLE PRECISION,
  "k_razine"              DOUBLE PRECISION,
  "rtc_greska"            INTEGER,
  "poruke_za_poslati"     BLOB SUB_TYPE TEXT,
  "poslati_konfig"        VARCHAR(1) DEFAULT 'N',
  "proslijedi"            VARCHAR(1) DEFAULT 'N',
  "konfiguracija"         VARCHAR(255),
  "eparam"                VARCHAR(1100),
  "senzor"                VARCHAR(40),
  "senzor2"               VARCHAR(40),
  CONSTRAINT PK_STANICE PRIMARY KEY ("qtmm_sifra"),
  CONSTRAINT UQ_STANICE_IME UNIQUE ("ime")
);

CREATE TABLE PARAMETRI_STANICE (
  "stanica"         INTEGER NOT NULL,
  "ime"             VARCHAR(40),
  "opis"            VARCHAR(255),
  "parametri"       BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_PARAMETRI_STANICE PRIMARY KEY ("stanica")
);

CREATE TABLE SENZORI_STANICE (
  "stanica"         INTEGER NOT NULL,
  "senzor"          SMALLINT NOT NULL,
  "naziv"           VARCHAR(40),
  "tip"             SMALLINT,
  "jedinica"        VARCHAR(10),
  "br_dec"          SMALLINT,
  "opis"            VARCHAR(255),
  CONSTRAINT PK_SENZORI_STANICE PRIMARY KEY ("stanica", "senzor")
);

CREATE TABLE DOJAVA_EMAILSMS (
  "stanica"         INTEGER NOT NULL,
  "korisnik"        INTEGER NOT NULL,
  "kanal"           SMALLINT NOT NULL,
  "email"           VARCHAR(100),
  "telefon"         VARCHAR(30),
  "dojava"          INTEGER DEFAULT 0,
  CONSTRAINT PK_DOJAVA_EMAILSMS PRIMARY KEY ("stanica", "korisnik", "kanal")
);

/* Channels of SEBA loggers and the station channel each feeds (ZUVA_KANAL 1 level, 21 temperature
   or channel 2, 2 supply voltage). */
CREATE TABLE SEBA (
  IME               VARCHAR(60) NOT NULL,
  KANAL             INTEGER NOT NULL,
  ZUVA_SIFRA        INTEGER NOT NULL,
  ZUVA_KANAL        INTEGER NOT NULL,
  OPIS              VARCHAR(60),
  MNOZI             DOUBLE PRECISION DEFAULT 1,
  DODAJ             DOUBLE PRECISION DEFAULT 0,
  MAKSIM            DOUBLE PRECISION,
  MINIM             DOUBLE PRECISION,
  CONSTRAINT PK_SEBA PRIMARY KEY (IME, KANAL, ZUVA_SIFRA, ZUVA_KANAL)
);

/* ------------------------------------------------------------------ measurements */

/* tip: 1 level of channel 1, 21 value of channel 2, 2 supply voltage (V), 3 temperature (deg C).
   podatak 32639 or more marks a non-value. The key index is descending so that "the latest
   reading of a channel" is one index step. */
CREATE TABLE PODACI (
  "kod_stanice"     INTEGER NOT NULL,
  "termin"          TIMESTAMP NOT NULL,
  "tip"             SMALLINT NOT NULL,
  "podatak"         DOUBLE PRECISION,
  "korekcija"       DOUBLE PRECISION,
  "pravi_podatak"   DOUBLE PRECISION,
  "redovan"         VARCHAR(1) DEFAULT 'D',
  CONSTRAINT PK_PODACI PRIMARY KEY ("kod_stanice", "tip", "termin") USING DESCENDING INDEX PK_PODACI
);

CREATE TABLE KONTROLNE_TOCKE (
  "kod_stanice"     INTEGER NOT NULL,
  "termin"          TIMESTAMP NOT NULL,
  "podatak"         DOUBLE PRECISION,
  "pravi_podatak"   DOUBLE PRECISION,
  "opis"            VARCHAR(255),
  CONSTRAINT PK_KONTROLNE_TOCKE PRIMARY KEY ("kod_stanice", "termin")
);

/* Rating curves. tip: 0 logarithmic Q = A*(H+B)^C + D, 1 Q = A*(H+B)^2 + C, 2 Q = A*H^2 + B*H + C,
   3 the straight line through (H1, A) and (H2, B). h1, h2 in cm, H in m, Q in m3/s. */
CREATE TABLE KRIVULJE (
  "stanica"         INTEGER NOT NULL,
  "tip"             SMALLINT NOT NULL,
  "pocetak"         TIMESTAMP NOT NULL,
  "kraj"            TIMESTAMP NOT NULL,
  "h1"              DOUBLE PRECISION,
  "h2"              DOUBLE PRECISION,
  "ka"              DOUBLE PRECISION,
  "kb"              DOUBLE PRECISION,
  "kc"              DOUBLE PRECISION,
  "kd"              DOUBLE PRECISION,
  CONSTRAINT PK_KRIVULJE PRIMARY KEY ("stanica", "tip", "pocetak", "kraj")
);

/* The order in which a curve is chosen for a reading (earliest "pocetak", then lowest "h1"): the
   first applicable curve is an index walk, not a sort, once per discharge. */
CREATE INDEX IX_KRIVULJE_IZBOR ON KRIVULJE ("stanica", "pocetak", "h1");

/* ------------------------------------------------------------------ documents and queues */

/* VLASNIK = KORISNIK = -999 for a shared help document, both the user code for a user's note.
   TEKST is the document, Base64 text. */
CREATE TABLE DOKUMENTACIJA (
  VLASNIK           INTEGER NOT NULL,
  ID                INTEGER NOT NULL,
  KORISNIK          INTEGER NOT NULL,
  NASLOV            VARCHAR(200),
  TEKST             BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_DOKUMENTACIJA PRIMARY KEY (VLASNIK, ID, KORISNIK)
);

CREATE SEQUENCE SEQ_POSLATI_STANICI;

/* Messages queued for stations: TIP 1 over GPRS, 2 by SMS; B64 'D' when PORUKA is Base64. */
CREATE TABLE POSLATI_STANICI (
  SIFRA             INTEGER NOT NULL,
  TERMIN            TIMESTAMP,
  POSLANA           VARCHAR(1) DEFAULT 'N',
  B64               VARCHAR(1) DEFAULT 'N',
  PORUKA            BLOB SUB_TYPE TEXT,
  OPIS              VARCHAR(100),
  TIP               SMALLINT,
  ID                INTEGER NOT NULL,
  CONSTRAINT PK_POSLATI_STANICI PRIMARY KEY (ID)
);

/* ------------------------------------------------------------------ receiving-centre records */

/* GPRS connections, one row per connection; PRIKLJUCENA 'D' while it stands. */
CREATE TABLE PRIKLJUCENE_STANICE (
  SIFRA             INTEGER NOT NULL,
  PRIJAVLJENA       TIMESTAMP NOT NULL,
  PRIKLJUCENA       VARCHAR(1) DEFAULT 'N',
  ODJAVLJENA        TIMESTAMP,
  IP_ADRESA         VARCHAR(46),
  CONSTRAINT PK_PRIKLJUCENE_STANICE PRIMARY KEY (SIFRA, PRIJAVLJENA)
);

/* The centre's event log. "Stanica" -99 is the centre itself. "Tip" values: 'SMS<<' (SMS received),
   'SMS_PODACI' (data SMS received, "Info" is the day record), '>>SMS' and '>>blokSMS' (sent),
   'SMS PRIJEM', 'SMS SLANJE' (modem events), and texts containing GPRS, ALARM, SEBA, DRUGABAZA. */
CREATE SEQUENCE SEQ_ZUVA_SMSLOG;

CREATE TABLE ZUVA_SMSLOG (
  "Termin"          TIMESTAMP NOT NULL,
  "Stanica"         INTEGER,
  "Tip"             VARCHAR(30),
  "Opis"            VARCHAR(255),
  "Info"            VARCHAR(4000),
  "ID"              INTEGER NOT NULL,
  CONSTRAINT PK_ZUVA_SMSLOG PRIMARY KEY ("ID")
);
CREATE DESCENDING INDEX IX_ZUVA_SMSLOG_TERMIN ON ZUVA_SMSLOG ("Termin");
CREATE DESCENDING INDEX IX_ZUVA_SMSLOG_STANICA ON ZUVA_SMSLOG ("Stanica", "Termin");

/* Raw SMS as received; tip 'QTMM' (day record), 'QTMMSMS' (status text), 'MXVD_KB' (control block). */
CREATE TABLE SMS_PRIMLJENE (
  "sms_vrijeme"     TIMESTAMP,
  "vrijeme_prijema" TIMESTAMP,
  "tip"             VARCHAR(10),
  "tekst"           VARCHAR(1000),
  "tlf_broj"        VARCHAR(20)
);
CREATE DESCENDING INDEX IX_SMS_PRIMLJENE ON SMS_PRIMLJENE ("tlf_broj", "sms_vrijeme");

/* GPRS messages. TIP 1 binary day record (128 bytes), 10 text, 20 and 200 flash block lists,
   41 and 43 modem texts; PORUKA is Base64. */
CREATE TABLE GPRS_PORUKE (
  TERMIN            TIMESTAMP NOT NULL,
  SIFRA             INTEGER,
  TIP               INTEGER,
  PORUKA            BLOB SUB_TYPE TEXT
);
CREATE DESCENDING INDEX IX_GPRS_PORUKE ON GPRS_PORUKE (SIFRA, TERMIN);

/* Accesses to the ZUVA service, shown through V_NOVAEVIDENCIJA. */
CREATE SEQUENCE SEQ_EVIDENCIJA_PRISTUPA;

CREATE TABLE EVIDENCIJA_PRISTUPA (
  ID                INTEGER NOT NULL,
  TERMIN            TIMESTAMP NOT NULL,
  KOD_KORISNIKA     INTEGER,
  KORISNIK          VARCHAR(40),
  TIP_PRISTUPA      VARCHAR(30),
  IP_ADRESA         VARCHAR(46),
  PRENESENO         BIGINT DEFAULT 0,
  SERVIS            VARCHAR(40),
  CONSTRAINT PK_EVIDENCIJA_PRISTUPA PRIMARY KEY (ID)
);
CREATE DESCENDING INDEX IX_EVIDENCIJA_PRISTUPA ON EVIDENCIJA_PRISTUPA (TERMIN);

CREATE VIEW V_NOVAEVIDENCIJA (TERMIN, KORISNIK, TIP_PRISTUPA, IP_ADRESA, PRENESENO_BAJTA, SERVIS) AS
  SELECT e.TERMIN, COALESCE(k."naziv", e.KORISNIK), e.TIP_PRISTUPA, e.IP_ADRESA, e.PRENESENO, e.SERVIS
  FROM EVIDENCIJA_PRISTUPA e
  LEFT JOIN KORISNICI k ON k."kod" = e.KOD_KORISNIKA;

/* ------------------------------------------------------------------ keys given by the database */

SET TERM ^ ;

/* A user inserted with kod -999999 (or none) and a group inserted with grupa 0 (or none) get the
   next free key; the loop skips keys that were inserted explicitly. */
CREATE TRIGGER KORISNICI_BI FOR KORISNICI ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW."kod" IS NULL OR NEW."kod" = -999999) THEN
  BEGIN
    NEW."kod" = NEXT VALUE FOR SEQ_KORISNICI;
    WHILE (EXISTS (SELECT 1 FROM KORISNICI WHERE "kod" = NEW."kod")) DO
      NEW."kod" = NEXT VALUE FOR SEQ_KORISNICI;
  END
END^

CREATE TRIGGER GRUPE_STANICA_BI FOR GRUPE_STANICA ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW."grupa" IS NULL OR NEW."grupa" = 0) THEN
  BEGIN
    NEW."grupa" = NEXT VALUE FOR SEQ_GRUPE_STANICA;
    WHILE (EXISTS (SELECT 1 FROM GRUPE_STANICA WHERE "grupa" = NEW."grupa")) DO
      NEW."grupa" = NEXT VALUE FOR SEQ_GRUPE_STANICA;
  END
END^

CREATE TRIGGER POSLATI_STANICI_BI FOR POSLATI_STANICI ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL OR NEW.ID <= 0) THEN
    NEW.ID = NEXT VALUE FOR SEQ_POSLATI_STANICI;
END^

CREATE TRIGGER ZUVA_SMSLOG_BI FOR ZUVA_SMSLOG ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW."ID" IS NULL OR NEW."ID" <= 0) THEN
    NEW."ID" = NEXT VALUE FOR SEQ_ZUVA_SMSLOG;
END^

CREATE TRIGGER EVIDENCIJA_PRISTUPA_BI FOR EVIDENCIJA_PRISTUPA ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL OR NEW.ID <= 0) THEN
    NEW.ID = NEXT VALUE FOR SEQ_EVIDENCIJA_PRISTUPA;
END^

/* pravi_podatak = podatak + korekcija whenever the writer left it empty. */
CREATE TRIGGER PODACI_BIU FOR PODACI ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  IF (NEW."pravi_podatak" IS NULL) THEN
    NEW."pravi_podatak" = NEW."podatak" + COALESCE(NEW."korekcija", 0);
END^

/* ------------------------------------------------------------------ rating curves */

/* Discharge in m3/s of one curve (tip, h1, h2, ka..kd as stored, the coefficients null as 0) for a
   level in cm. The level is brought to metres (H = level / 100); for type 3 H1 and H2 are brought
   to metres likewise. A formula that gives a negative value yields 0 (no flow); -1 means no curve
   (TIP null) or an unknown type. */
CREATE FUNCTION ZUVA_PROTOK_FORMULE (TIP SMALLINT, H1 DOUBLE PRECISION, H2 DOUBLE PRECISION,
  A DOUBLE PRECISION, B DOUBLE PRECISION, C DOUBLE PRECISION, D DOUBLE PRECISION, RAZINA_CM DOUBLE PRECISION)
RETURNS DOUBLE PRECISION
AS
DECLARE VARIABLE h DOUBLE PRECISION;
DECLARE VARIABLE baza DOUBLE PRECISION;
DECLARE VARIABLE q DOUBLE PRECISION;
BEGIN
  IF (TIP IS NULL) THEN
    RETURN -1;
  h = RAZINA_CM / 100.0;
  IF (TIP = 0) THEN
  BEGIN
    baza = h + B;
    IF (baza <= 0) THEN
      q = D;
    ELSE
      q = A * POWER(baza, C) + D;
  END
  ELSE IF (TIP = 1) THEN
    q = A * (h + B) * (h + B) + C;
  ELSE IF (TIP = 2) THEN
    q = A * h * h + B * h + C;
  ELSE IF (TIP = 3) THEN
  BEGIN
    IF (H2 = H1) THEN
      q = A;
    ELSE
      q = ((B - A) / ((H2 - H1) / 100.0)) * (h - H1 / 100.0) + A;
  END
  ELSE
    RETURN -1;
  IF (q < 0) THEN
    q = 0;
  RETURN q;
END^

/* Discharge in m3/s for a level in cm at a time, from the first curve (earliest "pocetak", then
   lowest "h1") with "pocetak" <= time <= "kraj" and "h1" <= level <= "h2"; -1 when no curve
   applies. PODATAK_PROTOKA and PROTOCI choose the curve with the same statement, written into them:
   a function call per reading costs them more than the choice itself. */
CREATE FUNCTION ZUVA_PROTOK_KRIVULJE (STANICA INTEGER, TERMIN TIMESTAMP, RAZINA_CM DOUBLE PRECISION)
RETURNS DOUBLE PRECISION
AS
DECLARE VARIABLE tip SMALLINT;
DECLARE VARIABLE h1 DOUBLE PRECISION;
DECLARE VARIABLE h2 DOUBLE PRECISION;
DECLARE VARIABLE a DOUBLE PRECISION;
DECLARE VARIABLE b DOUBLE PRECISION;
DECLARE VARIABLE c DOUBLE PRECISION;
DECLARE VARIABLE d DOUBLE PRECISION;
BEGIN
  IF (STANICA IS NULL OR TERMIN IS NULL OR RAZINA_CM IS NULL) THEN
    RETURN -1;
  tip = NULL;
  SELECT FIRST 1 "tip", "h1", "h2", COALESCE("ka", 0), COALESCE("kb", 0), COALESCE("kc", 0), COALESCE("kd", 0)
    FROM KRIVULJE
    WHERE "stanica" = :STANICA AND "pocetak" <= :TERMIN AND "kraj" >= :TERMIN
      AND "h1" <= :RAZINA_CM AND "h2" >= :RAZINA_CM
    ORDER BY "pocetak", "h1"
    INTO :tip, :h1, :h2, :a, :b, :c, :d;
  RETURN ZUVA_PROTOK_FORMULE(tip, h1, h2, a, b, c, d, RAZINA_CM);
END^

/* The station's level scale: a stored level divided by this gives centimetres. */
CREATE FUNCTION ZUVA_DJELITELJ_RAZINE (STANICA INTEGER)
RETURNS DOUBLE PRECISION
AS
DECLARE VARIABLE br_dec SMALLINT;
BEGIN
  br_dec = NULL;
  SELECT "br_dec1" FROM STANICE WHERE "qtmm_sifra" = :STANICA INTO :br_dec;
  IF (br_dec IS NULL OR br_dec < 0 OR br_dec > 6) THEN
    br_dec = 0;
  RETURN POWER(10, br_dec);
END^

/* PROTOK for one stored level (whole number as in PODACI): m3/s, -1 when no curve applies or the
   level is a non-value (32639 or more). Called once per row of a level query, so the scale and the
   curve are looked up here directly (as ZUVA_DJELITELJ_RAZINE and ZUVA_PROTOK_KRIVULJE do), and
   a station without curves stops after one index probe. */
CREATE PROCEDURE PODATAK_PROTOKA (STANICA INTEGER, TERMIN TIMESTAMP, PODATAK DOUBLE PRECISION)
RETURNS (PROTOK DOUBLE PRECISION)
AS
DECLARE VARIABLE br_dec SMALLINT;
DECLARE VARIABLE razina DOUBLE PRECISION;
DECLARE VARIABLE tip SMALLINT;
DECLARE VARIABLE h1 DOUBLE PRECISION;
DECLARE VARIABLE h2 DOUBLE PRECISION;
DECLARE VARIABLE a DOUBLE PRECISION;
DECLARE VARIABLE b DOUBLE PRECISION;
DECLARE VARIABLE c DOUBLE PRECISION;
DECLARE VARIABLE d DOUBLE PRECISION;
BEGIN
  PROTOK = -1;
  IF (PODATAK IS NOT NULL AND PODATAK < 32639 AND STANICA IS NOT NULL AND TERMIN IS NOT NULL
      AND EXISTS (SELECT 1 FROM KRIVULJE WHERE "stanica" = :STANICA)) THEN
  BEGIN
    br_dec = NULL;
    SELECT "br_dec1" FROM STANICE WHERE "qtmm_sifra" = :STANICA INTO :br_dec;
    IF (br_dec IS NULL OR br_dec < 0 OR br_dec > 6) THEN
      br_dec = 0;
    razina = PODATAK / POWER(10, br_dec);
    tip = NULL;
    SELECT FIRST 1 "tip", "h1", "h2", COALESCE("ka", 0), COALESCE("kb", 0), COALESCE("kc", 0), COALESCE("kd", 0)
      FROM KRIVULJE
      WHERE "stanica" = :STANICA AND "pocetak" <= :TERMIN AND "kraj" >= :TERMIN
        AND "h1" <= :razina AND "h2" >= :razina
      ORDER BY "pocetak", "h1"
      INTO :tip, :h1, :h2, :a, :b, :c, :d;
    PROTOK = ZUVA_PROTOK_FORMULE(tip, h1, h2, a, b, c, d, razina);
  END
  SUSPEND;
END^

/* One row per stored channel-1 reading with OD_TERMINA < termin < DO_TERMINA, ascending time:
   TERMIN, PODATAK (pravi_podatak as stored), PROTOK (m3/s, -1 = none), REDOVAN. A station with a
   single curve (most have one) has it read once; with more, each reading looks its curve up as
   ZUVA_PROTOK_KRIVULJE does. */
CREATE PROCEDURE PROTOCI (STANICA INTEGER, OD_TERMINA TIMESTAMP, DO_TERMINA TIMESTAMP)
RETURNS (TERMIN TIMESTAMP, PODATAK DOUBLE PRECISION, PROTOK DOUBLE PRECISION, REDOVAN VARCHAR(1))
AS
DECLARE VARIABLE djelitelj DOUBLE PRECISION;
DECLARE VARIABLE sirovi DOUBLE PRECISION;
DECLARE VARIABLE razina DOUBLE PRECISION;
DECLARE VARIABLE krivulja INTEGER;
DECLARE VARIABLE pocetak TIMESTAMP;
DECLARE VARIABLE kraj TIMESTAMP;
DECLARE VARIABLE tip SMALLINT;
DECLARE VARIABLE h1 DOUBLE PRECISION;
DECLARE VARIABLE h2 DOUBLE PRECISION;
DECLARE VARIABLE a DOUBLE PRECISION;
DECLARE VARIABLE b DOUBLE PRECISION;
DECLARE VARIABLE c DOUBLE PRECISION;
DECLARE VARIABLE d DOUBLE PRECISION;
BEGIN
  djelitelj = ZUVA_DJELITELJ_RAZINE(STANICA);
  SELECT COUNT(*) FROM KRIVULJE WHERE "stanica" = :STANICA INTO :krivulja;
  IF (krivulja = 1) THEN
    SELECT "pocetak", "kraj", "tip", "h1", "h2", COALESCE("ka", 0), COALESCE("kb", 0), COALESCE("kc", 0), COALESCE("kd", 0)
      FROM KRIVULJE WHERE "stanica" = :STANICA
      INTO :pocetak, :kraj, :tip, :h1, :h2, :a, :b, :c, :d;
  FOR SELECT "termin", "pravi_podatak", "podatak", "redovan"
        FROM PODACI
        WHERE "kod_stanice" = :STANICA AND "tip" = 1
          AND "termin" > :OD_TERMINA AND "termin" < :DO_TERMINA
        ORDER BY "termin"
        INTO :TERMIN, :PODATAK, :sirovi, :REDOVAN
  DO
  BEGIN
    razina = PODATAK / djelitelj;
    IF (PODATAK IS NULL OR sirovi >= 32639 OR PODATAK >= 32639) THEN
      PROTOK = -1;
    ELSE IF (krivulja > 1) THEN
      PROTOK = ZUVA_PROTOK_KRIVULJE(STANICA, TERMIN, razina);
    ELSE IF (krivulja = 1 AND pocetak <= TERMIN AND kraj >= TERMIN AND h1 <= razina AND h2 >= razina) THEN
      PROTOK = ZUVA_PROTOK_FORMULE(tip, h1, h2, a, b, c, d, razina);
    ELSE
      PROTOK = -1;
    SUSPEND;
  END
END^

/* ------------------------------------------------------------------ latest data */

/* One row per station channel the user sees (PRAVA "aktivna" = 'D'), with the channel's latest
   reading (level of channel 1: tip 1, channel 2: tip 21):
     SIFRA               the station's text code (STANICE "sifra")
     XVD_SIFRA           station code
     TERMIN              time of the latest reading (null when the channel has none)
     TIP                 two characters: a letter for the latest reading and the channel digit.
                         'K' the reading was corrected by hand (korekcija not 0) - the overview
                             marks such rows;
                         'R' regular reading, 'V' extraordinary reading,
                         'N' the reading holds no value (podatak 32639 or more),
                         '-' the channel has no reading yet.
     PODATAK             the reading in the channel's unit: pravi_podatak / 10^decimals,
                         or / 100 (metres above sea level) when the station measures absolute level
     APSOLUTNI_PODATAK   channel 1: level in metres above sea level (kota_nule + level/100, for
                         "tip_stanice" 3 kota_nule - level/100); null without kota_nule
     PROTOK              channel 1 of a station with curves: discharge in m3/s, or l/s when
                         "ls_protok" = 'D'; null when none
     NAPON               latest supply voltage as text, one decimal and " V"; null when none
     TEMPERATURA         latest temperature, deg C
     PRIRAST             change of PODATAK since the previous valid reading of the channel
     ALARM, OPIS_ALARMA  time and description of the station's latest alarm event (ZUVA_SMSLOG)
     AKTIVNA             the station's "aktivna"
     FKOTA_NULE          "kota_nule"
     Z_NAPON, Z_PROTOK   voltage (V) and discharge (m3/s) as numbers, for sorting */
CREATE PROCEDURE ZADNJI_PODACI_STANICA (KORISNIK INTEGER)
RETURNS (
  SIFRA VARCHAR(20), XVD_SIFRA INTEGER, IME_STANICE VARCHAR(60), KANAL SMALLINT,
  TERMIN TIMESTAMP, TIP VARCHAR(2), PODATAK DOUBLE PRECISION, APSOLUTNI_PODATAK DOUBLE PRECISION,
  PROTOK DOUBLE PRECISION, NAPON VARCHAR(16), TEMPERATURA DOUBLE PRECISION, PRIRAST DOUBLE PRECISION,
  ALARM TIMESTAMP, OPIS_ALARMA VARCHAR(255), AKTIVNA VARCHAR(1), FKOTA_NULE DOUBLE PRECISION,
  Z_NAPON DOUBLE PRECISION, Z_PROTOK DOUBLE PRECISION)
AS
DECLARE VARIABLE zadnja INTEGER = -2147483647;
DECLARE VARIABLE vrsta SMALLINT;
DECLARE VARIABLE br_dec SMALLINT;
DECLARE VARIABLE br_dec1 SMALLINT;
DECLARE VARIABLE aps VARCHAR(1);
DECLARE VARIABLE ima_protok VARCHAR(1);
DECLARE VARIABLE ls VARCHAR(1);
DECLARE VARIABLE tip_stanice SMALLINT;
DECLARE VARIABLE faktor DOUBLE PRECISION;
DECLARE VARIABLE sirovi DOUBLE PRECISION;
DECLARE VARIABLE pravi DOUBLE PRECISION;
DECLARE VARIABLE korekcija DOUBLE PRECISION;
DECLARE VARIABLE redovan VARCHAR(1);
DECLARE VARIABLE prethodni DOUBLE PRECISION;
DECLARE VARIABLE q DOUBLE PRECISION;
DECLARE VARIABLE v_napon DOUBLE PRECISION;
DECLARE VARIABLE v_temperatura DOUBLE PRECISION;
DECLARE VARIABLE v_alarm TIMESTAMP;
DECLARE VARIABLE v_opis_alarma VARCHAR(255);
BEGIN
  FOR SELECT p."stanica", p."kanal", s."sifra", s."puno_ime", s."aktivna", s."kota_nule",
             s."apsolutno", s."protok", s."ls_protok", s."tip_stanice", s."br_dec1",
             CASE WHEN p."kanal" = 2 THEN s."br_dec2" ELSE s."br_dec1" END
        FROM PRAVA p
        JOIN STANICE s ON s."qtmm_sifra" = p."stanica"
        WHERE p."korisnik" = :KORISNIK AND p."aktivna" = 'D'
        ORDER BY p."stanica", p."kanal"
        INTO :XVD_SIFRA, :KANAL, :SIFRA, :IME_STANICE, :AKTIVNA, :FKOTA_NULE,
             :aps, :ima_protok, :ls, :tip_stanice, :br_dec1, :br_dec
  DO
  BEGIN
    /* Voltage, temperature and alarm belong to the station: read them once per station. */
    IF (XVD_SIFRA <> zadnja) THEN
    BEGIN
      zadnja = XVD_SIFRA;
      v_napon = NULL;
      v_temperatura = NULL;
      v_alarm = NULL;
      v_opis_alarma = NULL;
      SELECT FIRST 1 "pravi_podatak" FROM PODACI
        WHERE "kod_stanice" = :zadnja AND "tip" = 2 AND "podatak" < 32639
        ORDER BY "kod_stanice" DESC, "tip" DESC, "termin" DESC
        INTO :v_napon;
      SELECT FIRST 1 "pravi_podatak" FROM PODACI
        WHERE "kod_stanice" = :zadnja AND "tip" = 3 AND "podatak" < 32639
        ORDER BY "kod_stanice" DESC, "tip" DESC, "termin" DESC
        INTO :v_temperatura;
      SELECT FIRST 1 "Termin", "Opis" FROM ZUVA_SMSLOG
        WHERE "Stanica" = :zadnja AND "Tip" LIKE '%ALARM%'
        ORDER BY "Stanica" DESC, "Termin" DESC
        INTO :v_alarm, :v_opis_alarma;
    END
    Z_NAPON = ROUND(v_napon, 2);
    NAPON = CASE WHEN v_napon IS NULL THEN NULL
                 ELSE CAST(CAST(v_napon AS NUMERIC(9, 1)) AS VARCHAR(12)) || ' V' END;
    TEMPERATURA = ROUND(v_temperatura, 1);
    ALARM = v_alarm;
    OPIS_ALARMA = v_opis_alarma;

    IF (br_dec IS NULL OR br_dec < 0 OR br_dec > 6) THEN
      br_dec = 0;
    IF (KANAL = 1 AND aps = 'D') THEN
      faktor = 0.01;
    ELSE
      faktor = 1.0 / POWER(10, br_dec);
    vrsta = CASE WHEN KANAL = 2 THEN 21 ELSE 1 END;

    TERMIN = NULL;
    sirovi = NULL;
    pravi = NULL;
    korekcija = NULL;
    redovan = NULL;
    SELECT FIRST 1 "termin", "podatak", "pravi_podatak", "korekcija", "redovan" FROM PODACI
      WHERE "kod_stanice" = :XVD_SIFRA AND "tip" = :vrsta
      ORDER BY "kod_stanice" DESC, "tip" DESC, "termin" DESC
      INTO :TERMIN, :sirovi, :pravi, :korekcija, :redovan;

    PODATAK = NULL;
    APSOLUTNI_PODATAK = NULL;
    PROTOK = NULL;
    Z_PROTOK = NULL;
    PRIRAST = NULL;
    IF (TERMIN IS NULL) THEN
      TIP = '-';
    ELSE IF (sirovi IS NULL OR sirovi >= 32639 OR pravi IS NULL) THEN
      TIP = 'N';
    ELSE
    BEGIN
      IF (COALESCE(korekcija, 0) <> 0) THEN
        TIP = 'K';
      ELSE IF (redovan = 'D') THEN
        TIP = 'R';
      ELSE
        TIP = 'V';
      PODATAK = ROUND(pravi * faktor, 4);

      prethodni = NULL;
      SELECT FIRST 1 "pravi_podatak" FROM PODACI
        WHERE "kod_stanice" = :XVD_SIFRA AND "tip" = :vrsta AND "termin" < :TERMIN AND "podatak" < 32639
        ORDER BY "kod_stanice" DESC, "tip" DESC, "termin" DESC
        INTO :prethodni;
      IF (prethodni IS NOT NULL) THEN
        PRIRAST = ROUND((pravi - prethodni) * faktor, 4);

      IF (KANAL = 1) THEN
      BEGIN
        IF (aps = 'D') THEN
          APSOLUTNI_PODATAK = ROUND(pravi / 100.0, 3);
        ELSE IF (FKOTA_NULE IS NOT NULL) THEN
          APSOLUTNI_PODATAK = ROUND(CASE WHEN tip_stanice = 3 THEN FKOTA_NULE - pravi / 100.0
                                         ELSE FKOTA_NULE + pravi / 100.0 END, 3);
        IF (ima_protok = 'D') THEN
        BEGIN
          q = ZUVA_PROTOK_KRIVULJE(XVD_SIFRA, TERMIN, pravi / POWER(10, COALESCE(br_dec1, 0)));
          IF (q >= 0) THEN
          BEGIN
            Z_PROTOK = ROUND(q, 4);
            PROTOK = CASE WHEN ls = 'D' THEN ROUND(q * 1000.0, 1) ELSE ROUND(q, 3) END;
          END
        END
      END
    END
    TIP = TIP || CAST(KANAL AS VARCHAR(1));
    SUSPEND;
  END
END^

/* ------------------------------------------------------------------ statistics */

/* One row per day from OD_DANA to DO_DANA (both included; a day runs from 00:00 to 23:59:59):
     BR_POD1, BR_RPOD1   readings of channel 1 (tip 1), of them regular
     BR_POD2, BR_RPOD2   readings of channel 2 (tip 21), of them regular
     BR_SMS              SMS received from the station (ZUVA_SMSLOG 'SMS<<' and 'SMS_PODACI')
     BR_SMSPOD           data SMS among them ('SMS_PODACI')
     BR_SMSPOSL          SMS sent to the station ('>>SMS' and '>>blokSMS')
     BR_SMSBLOK          SMS for the station queued that day and still not sent (POSLATI_STANICI)
     BR_KASNJENJA        SMS from the station's number (SMS_PRIMLJENE) received more than
                         15 minutes after they were sent
     BR_GPRSPRIJ         GPRS connections of the station (PRIKLJUCENE_STANICE) */
CREATE PROCEDURE STAT2 (OD_DANA DATE, DO_DANA DATE, STANICA INTEGER)
RETURNS (
  DATUM DATE, BR_POD1 INTEGER, BR_RPOD1 INTEGER, BR_POD2 INTEGER, BR_RPOD2 INTEGER,
  BR_SMS INTEGER, BR_SMSPOD INTEGER, BR_SMSPOSL INTEGER, BR_SMSBLOK INTEGER,
  BR_KASNJENJA INTEGER, BR_GPRSPRIJ INTEGER)
AS
DECLARE VARIABLE od TIMESTAMP;
DECLARE VARIABLE do_ TIMESTAMP;
DECLARE VARIABLE gsm VARCHAR(20);
BEGIN
  IF (OD_DANA IS NULL OR DO_DANA IS NULL) THEN
    EXIT;
  gsm = NULL;
  SELECT "gsm_broj" FROM STANICE WHERE "qtmm_sifra" = :STANICA INTO :gsm;
  DATUM = OD_DANA;
  WHILE (DATUM <= DO_DANA) DO
  BEGIN
    od = CAST(DATUM AS TIMESTAMP);
    do_ = DATEADD(1 DAY TO od);
    SELECT COUNT(*), COALESCE(SUM(CASE WHEN "redovan" = 'D' THEN 1 ELSE 0 END), 0) FROM PODACI
      WHERE "kod_stanice" = :STANICA AND "tip" = 1 AND "termin" >= :od AND "termin" < :do_
      INTO :BR_POD1, :BR_RPOD1;
    SELECT COUNT(*), COALESCE(SUM(CASE WHEN "redovan" = 'D' THEN 1 ELSE 0 END), 0) FROM PODACI
      WHERE "kod_stanice" = :STANICA AND "tip" = 21 AND "termin" >= :od AND "termin" < :do_
      INTO :BR_POD2, :BR_RPOD2;
    SELECT COALESCE(SUM(CASE WHEN "Tip" IN ('SMS<<', 'SMS_PODACI') THEN 1 ELSE 0 END), 0),
           COALESCE(SUM(CASE WHEN "Tip" = 'SMS_PODACI' THEN 1 ELSE 0 END), 0),
           COALESCE(SUM(CASE WHEN "Tip" IN ('>>SMS', '>>blokSMS') THEN 1 ELSE 0 END), 0)
      FROM ZUVA_SMSLOG
      WHERE "Stanica" = :STANICA AND "Termin" >= :od AND "Termin" < :do_
      INTO :BR_SMS, :BR_SMSPOD, :BR_SMSPOSL;
    SELECT COUNT(*) FROM POSLATI_STANICI
      WHERE SIFRA = :STANICA AND TIP = 2 AND POSLANA = 'N' AND TERMIN >= :od AND TERMIN < :do_
      INTO :BR_SMSBLOK;
    BR_KASNJENJA = 0;
    IF (gsm IS NOT NULL AND gsm <> '') THEN
      SELECT COUNT(*) FROM SMS_PRIMLJENE
        WHERE "tlf_broj" = :gsm AND "sms_vrijeme" >= :od AND "sms_vrijeme" < :do_
          AND DATEDIFF(MINUTE FROM "sms_vrijeme" TO "vrijeme_prijema") > 15
        INTO :BR_KASNJENJA;
    SELECT COUNT(*) FROM PRIKLJUCENE_STANICE
      WHERE SIFRA = :STANICA AND PRIJAVLJENA >= :od AND PRIJAVLJENA < :do_
      INTO :BR_GPRSPRIJ;
    SUSPEND;
    DATUM = DATEADD(1 DAY TO DATUM);
  END
END^

/* One row per station the user sees (any channel with PRAVA "aktivna" = 'D') for one day:
   IDX (1, 2, ... in order of station code), SIFRA (station code), IME (short name, or the full
   name when there is none), DATUM and the ten counts of STAT2 in the same order. */
CREATE PROCEDURE STAT4 (DAN DATE, KORISNIK INTEGER)
RETURNS (
  IDX INTEGER, SIFRA INTEGER, IME VARCHAR(60), DATUM DATE,
  BR_POD1 INTEGER, BR_RPOD1 INTEGER, BR_POD2 INTEGER, BR_RPOD2 INTEGER,
  BR_SMS INTEGER, BR_SMSPOD INTEGER, BR_SMSPOSL INTEGER, BR_SMSBLOK INTEGER,
  BR_KASNJENJA INTEGER, BR_GPRSPRIJ INTEGER)
AS
BEGIN
  IDX = 0;
  FOR SELECT s."qtmm_sifra", COALESCE(NULLIF(TRIM(s."ime"), ''), s."puno_ime")
        FROM STANICE s
        WHERE EXISTS (SELECT 1 FROM PRAVA p
                      WHERE p."korisnik" = :KORISNIK AND p."stanica" = s."qtmm_sifra" AND p."aktivna" = 'D')
        ORDER BY s."qtmm_sifra"
        INTO :SIFRA, :IME
  DO
  BEGIN
    IDX = IDX + 1;
    SELECT FIRST 1 DATUM, BR_POD1, BR_RPOD1, BR_POD2, BR_RPOD2, BR_SMS, BR_SMSPOD, BR_SMSPOSL,
                   BR_SMSBLOK, BR_KASNJENJA, BR_GPRSPRIJ
      FROM STAT2(:DAN, :DAN, :SIFRA)
      INTO :DATUM, :BR_POD1, :BR_RPOD1, :BR_POD2, :BR_RPOD2, :BR_SMS, :BR_SMSPOD, :BR_SMSPOSL,
           :BR_SMSBLOK, :BR_KASNJENJA, :BR_GPRSPRIJ;
    SUSPEND;
  END
END^

SET TERM ; ^

/* Rights: the roles of zuva_uloge.sql, which runs after this script. */
