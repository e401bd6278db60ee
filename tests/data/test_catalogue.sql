-- A small catalogue holding just the rows the store's tests need.

INSERT INTO Material (N, Name, Aktuell, mui, Bs25, Bs100, Hc25, Hc100, Tc, fmin, fmax, ftyp, tandmuei, hb, af,
                      Dichte, dcresist, Pv, f, B, T, dT, Leistung, mua)
VALUES (1, 'KX1', 1, 2000, 490, 390, 15, 10, 215, 10, 300, 100, 5, 1.2, 2.5, 4800, 5, 350, 100, 200, 100, 40, 1, 1),
       (2, 'KX9', 0, 1800, 470, 370, 20, 12, 210, 10, 200, 100, 6, 1.5, 3, 4750, 4, 0, 0, 0, 0, 0, 0, 0),
       (3, 'NoCurve', 1, 5000, 400, 250, 8, 6, 140, 1, 50, 10, 4, 0, 0, 4900, 0.5, 0, 0, 0, 0, 0, 0, 1),
       (4, 'DUP', 1, 2500, 500, 400, 12, 9, 220, 20, 500, 100, 4, 1, 1, 4800, 6, 300, 100, 200, 100, 30, 1, 1);

ALTER TABLE MUIT ADD COLUMN KX1 float;
ALTER TABLE MUIT ADD COLUMN DUP float;
INSERT INTO MUIT (N, T, KX1, DUP) VALUES (1, 25, 2000, 2500), (2, 100, 3000, 0);

-- µa over B: KX1 has a 0 at 50 mT that the lookups bridge; DUP has two rows at 150 mT.
ALTER TABLE MUAB ADD COLUMN KX1T25 float;
ALTER TABLE MUAB ADD COLUMN KX1T100 float;
ALTER TABLE MUAB ADD COLUMN DUPT25 float;
INSERT INTO MUAB (B, KX1T25, KX1T100, DUPT25) VALUES
  (0, 2000, 2200, 0), (50, 0, 0, 0), (100, 2500, 2800, 0), (150, 0, 0, 2600), (150, 0, 0, 2700),
  (200, 3000, 3300, 3000);

ALTER TABLE MUAH ADD COLUMN KX1T25 float;
INSERT INTO MUAH (H, KX1T25) VALUES (0, 2000), (10, 2400), (20, 2800);

ALTER TABLE HYSTERESE ADD COLUMN HKX1T25 float;
ALTER TABLE HYSTERESE ADD COLUMN BKX1T25 float;
INSERT INTO HYSTERESE (N, HKX1T25, BKX1T25) VALUES (1, -15, 0), (2, 0, 0), (3, 15, 0), (4, 400, 480);

INSERT INTO Kernform (N, Kerntyp, Ae, le, Ve, Amin, An, Ln, K1, K2, CDF, hWickel, Rth, RthAnzeige, Anzeige, Lp, Loch,
                      A1, A2, A3, A4, A5, l1, l2, l3, l4, l5, Ar, BNr, CORE_SOURCE_ID)
VALUES
  (1, 'E 20/10/6', 32, 46, 1472, 31, 34, 38, 94, -0.73, 1.1, 6.5, 46, 1, 1, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1),
  (2, 'E 20/10/6', 32, 40, 1280, 31, 20, 38, 94, -0.73, 1.1, 4.0, 50, 1, 0, 1, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1),
  (5, 'RM 8', 52, 38, 1976, 50, 30, 42, 0, 0, 0.9, 6.0, 38, 1, 1, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1),
  (6, 'RM 8', 47, 38, 1786, 40, 30, 42, 0, 0, 0.9, 6.0, 40, 0, 0, 0, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1),
  (7, 'R 10/6/4', 7.8, 24, 188, 7.8, 28, 20, 0, 0, 0, 2.0, 0, 0, 1, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1),
  (8, 'X 40', 40, 50, 2000, 35, 60, 55, 120, -0.7, 1.3, 8.0, 30, 1, 1, 0, 0, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5, 10.5, 11.5, 12.5, 1),
  (9, 'Q 100', 100, 50, 5000, 90, 80, 70, 200, -0.6, 1.5, 10.0, 20, 1, 1, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1),
  (10, 'NoLe', 20, NULL, NULL, 18, 15, 30, 0, 0, 0, 3.0, 0, 0, 1, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1);

INSERT INTO DRAHT (AWG, GROESSE, N_PRO_MM2, FCU) VALUES (24, 0.511, 3.1, 0.83), (10, 2.588, 0.14, 0.95), (40, 0.079, 90, 0.55);
