-- Gaussbench catalogue schema (SQLite).
--
-- Units: lengths mm, cross-sections mm², volumes mm³, AL nH, flux density mT,
-- field strength A/m, frequency kHz, temperature °C, loss density kW/m³.
-- A value of 0 or an empty cell means "no data at this point".
--
-- The curve tables hold only their abscissa columns here.  Every material adds
-- its own value columns, named after Material.Name (plus the table's prefix or
-- suffix): MUIT.<M>, MUAB.<M>T25 / <M>T100, MUAH.<M>T25 / <M>T100,
-- HYSTERESE.H<M>T25 / B<M>T25 / H<M>T100 / B<M>T100, PVT.<M>, PVD.<M>,
-- PVEXPO.<M>X / <M>C, PV_STEINMETZ.<M>_pvsin / <M>_a / <M>_b, HBT.<M>,
-- MU_MU__F.mu_<M> / mu__<M>.  Those columns are of type float.
--
-- Booleans are stored as 0/1 and are never empty.

CREATE TABLE Kernform (
  N              float PRIMARY KEY NOT NULL,
  Kerntyp        varchar(255),
  Ae             float,
  le             float,
  Ve             float,
  Amin           float,
  An             float,
  Ln             float,
  K1             float,
  K2             float,
  CDF            float,
  hWickel        float,
  Rth            float,
  RthAnzeige     boolean NOT NULL DEFAULT 0 CHECK (RthAnzeige IN (0, 1)),
  Anzeige        boolean NOT NULL DEFAULT 0 CHECK (Anzeige IN (0, 1)),
  Lp             boolean NOT NULL DEFAULT 0 CHECK (Lp IN (0, 1)),
  Loch           boolean NOT NULL DEFAULT 0 CHECK (Loch IN (0, 1)),
  A1             float,
  A2             float,
  A3             float,
  A4             float,
  A5             float,
  l1             float,
  l2             float,
  l3             float,
  l4             float,
  l5             float,
  Ar             float,
  BNr            float,
  CORE_SOURCE_ID integer
);

CREATE TABLE Material (
  N         float PRIMARY KEY NOT NULL,
  Name      varchar(255) NOT NULL UNIQUE,
  Aktuell   boolean NOT NULL DEFAULT 0 CHECK (Aktuell IN (0, 1)),
  mui       float,
  Bs25      float,
  Bs100     float,
  Hc25      float,
  Hc100     float,
  Tc        float,
  fmin      float,
  fmax      float,
  ftyp      float,
  tandmuei  float,
  hb        float,
  af        float,
  Dichte    float,
  dcresist  float,
  Pv        float,
  f         float,
  B         float,
  T         float,
  dT        float,
  Leistung  boolean NOT NULL DEFAULT 0 CHECK (Leistung IN (0, 1)),
  mua       boolean NOT NULL DEFAULT 0 CHECK (mua IN (0, 1))
);

CREATE TABLE DRAHT (
  AWG       float,
  GROESSE   float,
  N_PRO_MM2 float,
  FCU       float
);

CREATE TABLE MUIT         (N float, T float);
CREATE TABLE MUAB         (B float);
CREATE TABLE MUAH         (H float);
CREATE TABLE HYSTERESE    (N float);
CREATE TABLE PVT          (F float, B float, T float);
CREATE TABLE PVD          (B float, T float);
CREATE TABLE PVEXPO       (F float, T float);
CREATE TABLE PV_STEINMETZ (T float, F float, B float);
CREATE TABLE HBT          (T float);
CREATE TABLE MU_MU__F     (F float);
