-- Oracle's dictionary view of table columns, over SQLite's own catalogue; the
-- owner of every table is MAIN, the name of the prefix "main.".
CREATE VIEW ALL_TAB_COLUMNS AS
SELECT 'MAIN' AS OWNER, upper(m.name) AS TABLE_NAME, upper(p.name) AS COLUMN_NAME,
       upper(CASE WHEN instr(p.type, '(') > 0 THEN substr(p.type, 1, instr(p.type, '(') - 1) ELSE p.type END) AS DATA_TYPE,
       NULL AS DATA_TYPE_MOD, NULL AS DATA_TYPE_OWNER,
       CASE WHEN instr(p.type, '(') > 0 THEN CAST(substr(p.type, instr(p.type, '(') + 1) AS INTEGER) ELSE 22 END AS DATA_LENGTH,
       NULL AS DATA_PRECISION, NULL AS DATA_SCALE
FROM sqlite_master m, pragma_table_info(m.name) p
WHERE m.type IN ('table', 'view') AND m.name <> 'ALL_TAB_COLUMNS';
