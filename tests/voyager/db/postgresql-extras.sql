-- The Oracle functions the reader's statements use, and Oracle's dictionary view
-- of table columns, for the PostgreSQL test database (tables in schema voyager,
-- owner VOYAGER, prefix "voyager.").
CREATE FUNCTION public.rawtohex(bytea) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT upper(encode($1, 'hex')) $$;
CREATE FUNCTION public.rawtohex(text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT upper(encode(convert_to($1, 'UTF8'), 'hex')) $$;
CREATE FUNCTION public.hextoraw(text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT convert_from(decode($1, 'hex'), 'UTF8') $$;
CREATE VIEW public.all_tab_columns AS
SELECT upper(c.table_schema::text) AS owner, upper(c.table_name::text) AS table_name, upper(c.column_name::text) AS column_name,
       CASE c.data_type WHEN 'character varying' THEN 'VARCHAR2' WHEN 'numeric' THEN 'NUMBER' WHEN 'integer' THEN 'NUMBER'
            WHEN 'character' THEN 'CHAR' WHEN 'timestamp without time zone' THEN 'DATE' WHEN 'bytea' THEN 'RAW'
            WHEN 'double precision' THEN 'FLOAT' ELSE upper(c.data_type::text) END AS data_type,
       NULL::text AS data_type_mod, NULL::text AS data_type_owner,
       COALESCE(c.character_maximum_length, CASE WHEN c.data_type IN ('integer', 'numeric') THEN 22 END, 8) AS data_length,
       c.numeric_precision AS data_precision, c.numeric_scale AS data_scale
FROM information_schema.columns c;
