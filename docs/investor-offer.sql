-- A returning player for the README's investor screenshot: the opening seen, so the traffic and
-- the offers start at once. Rows of the save's key table (kind 1 integer).
BEGIN;
INSERT OR REPLACE INTO store (key, kind, value) VALUES ('t0', 1, 1);
COMMIT;
