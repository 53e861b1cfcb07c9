/*
 * Reads up to twelve words from the start of an SQL statement and tells which object it creates
 * and which table or view it names. Palabras splits the text into words, keeping quoted names
 * whole; Es compares a word with an upper-case keyword; En gives a word or an empty string.
 * LeoCabeza matches CREATE or RECREATE, ALTER TABLE, COMMENT ON, DROP TABLE and GRANT heads
 * against those words and fills a Cabeza. Any other head gives an empty Cabeza.
 */
#include "migracion/cabeza.h"

#include <vector>

namespace tarvilo::migracion {

namespace {

bool Blanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The words of a statement's head, a quoted name being one word with its
// quotes; "." and "(" end a word and are words of their own.
std::vector<std::string> Palabras(std::string_view s, char abre, char cierra, std::size_t cuantas)
{
    std::vector<std::string> r;
    std::size_t i = 0;
    // Reading stops after cuantas words or at the end of the text, so a short statement gives
    // fewer words.
    while (r.size() < cuantas) {
        while (i < s.size() && Blanco(s[i])) ++i;
        if (i == s.size()) break;
        std::string palabra;
        // A quoted name runs to its closing quote, with a doubled closing quote kept inside it:
        // "a""b" ( gives the words "a""b" and (. An unclosed quote runs to the end of the text.
        if (s[i] == abre) {
            palabra += s[i++];
            while (i < s.size()) {
                palabra += s[i];
                if (s[i++] != cierra) continue;
                if (i < s.size() && s[i] == cierra) {
                    palabra += s[i++];
                    continue;
                }
                break;
            }
        } else if (s[i] == '.' || s[i] == '(') {
            palabra = s[i++];
        } else {
            while (i < s.size() && !Blanco(s[i]) && s[i] != '.' && s[i] != '(' && s[i] != abre) palabra += s[i++];
        }
        r.push_back(std::move(palabra));
    }
    return r;
}

bool Es(const std::vector<std::string>& p, std::size_t i, std::string_view palabra)
{
    // Only ASCII letters are raised to upper case, so the keyword must be given in upper case; a
    // word past the end compares false.
    if (i >= p.size() || p[i].size() != palabra.size()) return false;
    for (std::size_t k = 0; k < palabra.size(); ++k) {
        char c = p[i][k];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != palabra[k]) return false;
    }
    return true;
}

std::string En(const std::vector<std::string>& p, std::size_t i) { return i < p.size() ? p[i] : std::string(); }

}  // namespace

Cabeza LeoCabeza(std::string_view sentencia, char abre, char cierra)
{
    using destinos::ClaseObjeto;
    // Twelve words cover the heads matched below; an ON after the twelfth word is not seen.
    const std::vector<std::string> p = Palabras(sentencia, abre, cierra, 12);
    Cabeza c;
    std::size_t k = 0;
    const bool crea = Es(p, 0, "CREATE") || Es(p, 0, "RECREATE");
    if (crea) {
        k = 1;
        if (Es(p, k, "OR") && Es(p, k + 1, "REPLACE")) k += 2;
        if (Es(p, k, "TABLE")) {
            c.Tabla = En(p, k + 1);
            c.Crea = destinos::ObjetoCreado{ClaseObjeto::Tabla, c.Tabla, {}};
        } else if (Es(p, k, "VIEW")) {
            c.Tabla = En(p, k + 1);
            c.Crea = destinos::ObjetoCreado{ClaseObjeto::Vista, c.Tabla, {}};
        } else if (Es(p, k, "SEQUENCE") || Es(p, k, "GENERATOR")) {
            // A sequence is recorded as created but leaves Tabla empty.
            c.Crea = destinos::ObjetoCreado{ClaseObjeto::Secuencia, En(p, k + 1), {}};
        } else {
            // CREATE [UNIQUE] [DESCENDING] INDEX name ON table
            for (std::size_t i = k; i + 1 < p.size(); ++i)
                if (Es(p, i, "ON")) {
                    c.Tabla = En(p, i + 1);
                    break;
                }
        }
        return c;
    }
    if (Es(p, 0, "ALTER") && Es(p, 1, "TABLE")) {
        c.Tabla = En(p, 2);
        // Only ALTER TABLE t ADD CONSTRAINT fk FOREIGN creates an object: a foreign key named by
        // word 5 and tied to table t.
        if (Es(p, 3, "ADD") && Es(p, 4, "CONSTRAINT") && Es(p, 6, "FOREIGN"))
            c.Crea = destinos::ObjetoCreado{ClaseObjeto::Foranea, En(p, 5), c.Tabla};
        return c;
    }
    if (Es(p, 0, "COMMENT") && Es(p, 1, "ON")) {
        // Word 3 follows the object's kind: COMMENT ON COLUMN t.c splits into COMMENT, ON, COLUMN,
        // t, ., c and gives t.
        c.Tabla = En(p, 3);
        return c;
    }
    if (Es(p, 0, "DROP") && Es(p, 1, "TABLE")) {
        // DROP TABLE IF EXISTS t skips the two extra words to reach t.
        c.Tabla = Es(p, 2, "IF") ? En(p, 4) : En(p, 2);
        return c;
    }
    if (Es(p, 0, "GRANT"))
        for (std::size_t i = 1; i + 1 < p.size(); ++i)
            if (Es(p, i, "ON")) {
                // GRANT ... ON TABLE t and GRANT ... ON t both give t.
                c.Tabla = Es(p, i + 1, "TABLE") ? En(p, i + 2) : En(p, i + 1);
                break;
            }
    return c;
}

}  // namespace tarvilo::migracion
