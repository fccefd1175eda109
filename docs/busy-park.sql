-- A busy park for the README's screenshot: three islands open, three ticket counters, room for
-- 25 cars and ten viewers at each enclosure, the tutorials seen. Rows of the save's key table
-- (kind 1 integer, 3 text); the save itself is made by a short headless run first (see the README).
BEGIN;
INSERT OR REPLACE INTO store (key, kind, value) VALUES ('t0', 1, 1);
INSERT OR REPLACE INTO store (key, kind, value) VALUES ('t1', 1, 1);
INSERT OR REPLACE INTO store (key, kind, value) VALUES ('t2', 1, 1);
INSERT OR REPLACE INTO store (key, kind, value) VALUES ('t3', 1, 1);
INSERT OR REPLACE INTO store (key, kind, value) VALUES ('t5', 1, 1);
INSERT OR REPLACE INTO store (key, kind, value) VALUES ('_LevelUnlock', 1, 3);
INSERT OR REPLACE INTO store (key, kind, value) VALUES ('_Level', 1, 6);
INSERT OR REPLACE INTO store (key, kind, value) VALUES ('_score', 3, '48250');
INSERT OR REPLACE INTO store (key, kind, value) VALUES ('1', 1, 60);
INSERT OR REPLACE INTO store (key, kind, value) VALUES ('1count', 1, 2);
INSERT OR REPLACE INTO store (key, kind, value) VALUES ('1queue', 1, 10);
INSERT OR REPLACE INTO store (key, kind, value) VALUES ('2', 1, 30);
INSERT OR REPLACE INTO store (key, kind, value) VALUES ('2count', 1, 1);
INSERT OR REPLACE INTO store (key, kind, value) VALUES ('2queue', 1, 10);
INSERT OR REPLACE INTO store (key, kind, value) VALUES ('3', 1, 10);
INSERT OR REPLACE INTO store (key, kind, value) VALUES ('3queue', 1, 10);
INSERT OR REPLACE INTO store (key, kind, value) VALUES ('101', 1, 60);
INSERT OR REPLACE INTO store (key, kind, value) VALUES ('102', 1, 100);
INSERT OR REPLACE INTO store (key, kind, value) VALUES ('102count', 1, 2);
COMMIT;
