/* The Oracle functions the Voyager reader's statements use, for the SQLite test
 * database: RAWTOHEX, HEXTORAW, CHR and TO_DATE, and LIKE that tells letter case
 * apart as Oracle's does.  Loaded by the SQLite ODBC driver (LoadExt). */
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include <string.h>

/* RAWTOHEX(value): the octets of a blob or a text as upper-case hexadecimal. */
static void rawtohex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    static const char digits[] = "0123456789ABCDEF";
    (void)argc;
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const unsigned char* data = sqlite3_value_type(argv[0]) == SQLITE_BLOB
                                    ? (const unsigned char*)sqlite3_value_blob(argv[0])
                                    : sqlite3_value_text(argv[0]);
    int n = sqlite3_value_bytes(argv[0]);
    char* out = sqlite3_malloc(2 * n + 1);
    if (!out) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    for (int i = 0; i < n; ++i) {
        out[2 * i] = digits[data[i] >> 4];
        out[2 * i + 1] = digits[data[i] & 15];
    }
    out[2 * n] = 0;
    sqlite3_result_text(ctx, out, 2 * n, sqlite3_free);
}

static int hexval(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/* HEXTORAW(text): the octets the hexadecimal digits name, as a blob (so that
 * 'M' || HEXTORAW('C3BC') || 'ller' is the text Müller). */
static void hextoraw(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    (void)argc;
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const unsigned char* hex = sqlite3_value_text(argv[0]);
    int n = sqlite3_value_bytes(argv[0]);
    if (n % 2 != 0) {
        sqlite3_result_error(ctx, "HEXTORAW: odd number of hexadecimal digits", -1);
        return;
    }
    unsigned char* out = sqlite3_malloc(n / 2 + 1);
    if (!out) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    for (int i = 0; i < n / 2; ++i) {
        int hi = hexval(hex[2 * i]), lo = hexval(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            sqlite3_free(out);
            sqlite3_result_error(ctx, "HEXTORAW: not a hexadecimal digit", -1);
            return;
        }
        out[i] = (unsigned char)(hi * 16 + lo);
    }
    sqlite3_result_blob(ctx, out, n / 2, sqlite3_free);
}

/* CHR(n): the one octet n (0 to 255) as text. */
static void chr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    (void)argc;
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_int64 v = sqlite3_value_int64(argv[0]);
    if (v < 0 || v > 255) {
        sqlite3_result_error(ctx, "CHR: value outside 0 to 255", -1);
        return;
    }
    char c = (char)v;
    sqlite3_result_text(ctx, &c, 1, SQLITE_TRANSIENT);
}

/* TO_DATE(text, mask): the date the text gives under an Oracle mask made of
 * YYYY, MM, DD, HH24 (or HH), MI and SS with any separators, as the ISO text
 * 'YYYY-MM-DD HH:MM:SS' in which the test database keeps its dates. */
static void to_date(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    (void)argc;
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const char* text = (const char*)sqlite3_value_text(argv[0]);
    const char* mask = (const char*)sqlite3_value_text(argv[1]);
    int parts[6] = {0, 1, 1, 0, 0, 0}; /* year month day hour minute second */
    size_t t = 0, m = 0, tl = strlen(text), ml = strlen(mask);
    while (m < ml) {
        int which = -1, width = 0;
        if (sqlite3_strnicmp(mask + m, "YYYY", 4) == 0) which = 0, width = 4;
        else if (sqlite3_strnicmp(mask + m, "MM", 2) == 0) which = 1, width = 2;
        else if (sqlite3_strnicmp(mask + m, "DD", 2) == 0) which = 2, width = 2;
        else if (sqlite3_strnicmp(mask + m, "HH24", 4) == 0) which = 3, width = 4;
        else if (sqlite3_strnicmp(mask + m, "HH", 2) == 0) which = 3, width = 2;
        else if (sqlite3_strnicmp(mask + m, "MI", 2) == 0) which = 4, width = 2;
        else if (sqlite3_strnicmp(mask + m, "SS", 2) == 0) which = 5, width = 2;
        if (which < 0) {
            if (t < tl && text[t] == mask[m]) ++t;
            ++m;
            continue;
        }
        int digits = which == 0 ? 4 : 2, value = 0, seen = 0;
        while (seen < digits && t < tl && text[t] >= '0' && text[t] <= '9') value = value * 10 + (text[t++] - '0'), ++seen;
        if (seen == 0) {
            sqlite3_result_error(ctx, "TO_DATE: the text does not fit the mask", -1);
            return;
        }
        parts[which] = value;
        m += (size_t)width;
    }
    if (t != tl || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31 || parts[3] > 23 ||
        parts[4] > 59 || parts[5] > 59) {
        sqlite3_result_error(ctx, "TO_DATE: the text does not fit the mask", -1);
        return;
    }
    char out[32];
    sqlite3_snprintf(sizeof out, out, "%04d-%02d-%02d %02d:%02d:%02d", parts[0], parts[1], parts[2], parts[3],
                     parts[4], parts[5]);
    sqlite3_result_text(ctx, out, -1, SQLITE_TRANSIENT);
}

#ifdef _WIN32
__declspec(dllexport)
#endif
int sqlite3_voyext_init(sqlite3* db, char** error, const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    (void)error;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_function(db, "RAWTOHEX", 1, flags, 0, rawtohex, 0, 0);
    if (rc == SQLITE_OK) rc = sqlite3_create_function(db, "HEXTORAW", 1, flags, 0, hextoraw, 0, 0);
    if (rc == SQLITE_OK) rc = sqlite3_create_function(db, "CHR", 1, flags, 0, chr, 0, 0);
    if (rc == SQLITE_OK) rc = sqlite3_create_function(db, "TO_DATE", 2, flags, 0, to_date, 0, 0);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", 0, 0, 0);
    return rc;
}
