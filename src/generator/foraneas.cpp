// The database's relationships as foreign keys, written once every table,
// key and index of the script exists. A relationship that cannot become a
// key, or not whole, is named in a comment: nothing goes silently.
#include "generator/escritores.h"
#include "generator/nombres.h"

#include <algorithm>
#include <map>
#include <optional>

namespace tarvilo {

namespace {

// Where a relationship's table stands in the run.
enum class Situacion { Elegida, NoElegida, DeSistema, Inexistente };

std::string ClaveTabla(std::string_view almacenado) { return Mayusculas(NombreLista(almacenado)); }

Situacion SituacionDe(const TablasRelacionadas& t, const std::string& clave)
{
    if (t.Seleccionadas.count(clave) != 0) return Situacion::Elegida;
    if (t.DeSistema.count(clave) != 0) return Situacion::DeSistema;
    if (t.Listadas.count(clave) != 0) return Situacion::NoElegida;
    return Situacion::Inexistente;
}

std::string MotivoTabla(Situacion s, std::string_view nombre)
{
    const std::string n(nombre);
    switch (s) {
    case Situacion::NoElegida: return "la tabla " + n + " no está entre las elegidas";
    case Situacion::DeSistema: return n + " es una tabla de sistema";
    case Situacion::Inexistente: return "la tabla " + n + " no está en la base de datos";
    case Situacion::Elegida: break;
    }
    return "";
}

// A column by its Access name, found as Access finds it.
std::optional<std::size_t> PosicionColumna(const TableDef& tdf, std::string_view nombre)
{
    for (std::size_t i = 0; i < tdf.Fields.size(); ++i)
        if (tdf.Fields[i].Name == nombre) return i;
    const std::string buscado = Mayusculas(nombre);
    for (std::size_t i = 0; i < tdf.Fields.size(); ++i)
        if (Mayusculas(tdf.Fields[i].Name) == buscado) return i;
    return std::nullopt;
}

// One column pair of a key, by position in each table.
struct Par {
    std::size_t Hija, Padre;
};

// The parent's keys that a foreign key may refer to on the engine, as the
// script writes them, each as column positions in key order: the primary
// key (the first primary index, the one written), then the unique indexes
// written whole, where the engine takes them.
std::vector<std::vector<std::size_t>> ClavesReferibles(const Contexto& c, const RasgosForanea& f, const TableDef& tdf)
{
    std::vector<std::vector<std::size_t>> claves;
    const std::vector<bool> largas = ColumnasLargas(c, tdf);
    bool hayPrimaria = false;
    for (const Index& idx : tdf.Indexes) {
        const bool primaria = idx.Primary && !hayPrimaria;
        hayPrimaria = hayPrimaria || idx.Primary;
        if (!primaria && (idx.Primary || !idx.Unique || f.Referida != ClaveReferida::IndiceUnico)) continue;
        std::vector<std::size_t> columnas;
        bool entera = true;
        for (const ColumnaClave& col : ColumnasDe(idx.Fields)) {
            std::size_t i = 0;
            while (i < tdf.Fields.size() && tdf.Fields[i].Name != col.Nombre) ++i;
            // A column cut to a prefix, or left out, cannot back a key.
            entera = entera && i < tdf.Fields.size() && (primaria || !largas[i]);
            columnas.push_back(i);
        }
        if (!entera) continue;
        if (primaria)
            claves.insert(claves.begin(), std::move(columnas));
        else
            claves.push_back(std::move(columnas));
    }
    return claves;
}

// The pairs in the order of a key whose columns are those referred to.
std::optional<std::vector<Par>> EnOrdenDeClave(const std::vector<Par>& pares,
                                               const std::vector<std::vector<std::size_t>>& claves)
{
    for (const std::vector<std::size_t>& clave : claves) {
        if (clave.size() != pares.size()) continue;
        std::vector<Par> ordenados;
        for (std::size_t columna : clave) {
            const auto par = std::find_if(pares.begin(), pares.end(), [&](const Par& p) { return p.Padre == columna; });
            if (par == pares.end()) break;
            ordenados.push_back(*par);
        }
        if (ordenados.size() == pares.size()) return ordenados;
    }
    return std::nullopt;
}

// A character or binary type without its length.
std::string SinLargo(const std::string& tipo)
{
    static constexpr std::string_view Variables[] = {"CHAR", "VARCHAR", "BINARY", "VARBINARY"};
    const auto abre = tipo.find('(');
    if (abre == std::string::npos) return tipo;
    const std::string base = tipo.substr(0, abre);
    for (std::string_view v : Variables)
        if (base == v) return base + tipo.substr(tipo.find(')', abre) + 1);
    return tipo;
}

bool MismoTipo(TiposClave modo, const std::string& a, const std::string& b)
{
    switch (modo) {
    case TiposClave::Libres: return true;
    case TiposClave::SinLargo: return SinLargo(a) == SinLargo(b);
    case TiposClave::Iguales: return a == b;
    }
    return true;
}

std::string Sustituyo(std::string_view plantilla, const std::map<char, std::string>& valores)
{
    std::string r;
    for (std::size_t i = 0; i < plantilla.size(); ++i) {
        if (plantilla[i] == '%' && i + 1 < plantilla.size()) {
            if (const auto v = valores.find(plantilla[i + 1]); v != valores.end()) {
                r += v->second;
                ++i;
                continue;
            }
        }
        r += plantilla[i];
    }
    return r;
}

// Tables linked by the cascades of one kind of statement, parent to child.
using Grafo = std::map<std::string, std::vector<std::string>>;

void Alcanzo(const Grafo& g, const std::string& desde, std::vector<std::string>& vistos)
{
    if (std::find(vistos.begin(), vistos.end(), desde) != vistos.end()) return;
    vistos.push_back(desde);
    if (const auto it = g.find(desde); it != g.end())
        for (const std::string& hija : it->second) Alcanzo(g, hija, vistos);
}

// Whether one more cascade from `padre` to `hija` would close a cycle or
// open a second path between two tables.
bool AbreOtroCamino(const Grafo& g, const std::string& padre, const std::string& hija)
{
    std::vector<std::string> abajo;
    Alcanzo(g, hija, abajo);
    for (const auto& [desde, hijas] : g) {
        std::vector<std::string> alcanzadas;
        Alcanzo(g, desde, alcanzadas);
        if (desde != padre && std::find(alcanzadas.begin(), alcanzadas.end(), padre) == alcanzadas.end()) continue;
        for (const std::string& t : alcanzadas)
            if (std::find(abajo.begin(), abajo.end(), t) != abajo.end()) return true;
    }
    return std::find(abajo.begin(), abajo.end(), padre) != abajo.end();
}

// An action a relationship asks for.
struct Accion {
    std::string_view Texto;
    bool RasgosForanea::*Admite;
    bool Borra;  // set off by a DELETE, else by an UPDATE
    bool ANulo;
};

constexpr Accion BorraEnCascada{" ON DELETE CASCADE", &RasgosForanea::BorraEnCascada, true, false};
constexpr Accion BorraANulo{" ON DELETE SET NULL", &RasgosForanea::BorraANulo, true, true};
constexpr Accion ActualizaEnCascada{" ON UPDATE CASCADE", &RasgosForanea::ActualizaEnCascada, false, false};

class EscritorForaneas {
public:
    EscritorForaneas(const Contexto& c, const TablasRelacionadas& t, std::string& s)
        : c_(c), f_(Foraneas(c.Cual, c.Opciones.Modernas)), t_(t), s_(s), inicio_(s.size())
    {
    }

    void Escribo(const Relation& r)
    {
        const std::string claveHija = ClaveTabla(r.ForeignTable), clavePadre = ClaveTabla(r.Table);
        const Situacion hija = SituacionDe(t_, claveHija), padre = SituacionDe(t_, clavePadre);
        // A relationship between tables the script does not hold is none of its business.
        if (hija != Situacion::Elegida && padre != Situacion::Elegida) return;
        const auto sinClave = [&](const std::string& motivo) {
            Nota("Relación " + r.Name + " sin clave foránea: " + motivo);
        };
        if ((r.Attributes & relacion::NoExigida) != 0) return sinClave("Access no la exige");
        if (hija != Situacion::Elegida) return sinClave(MotivoTabla(hija, NombreLista(r.ForeignTable)));
        if (padre != Situacion::Elegida) return sinClave(MotivoTabla(padre, NombreLista(r.Table)));
        if (r.Fields.empty()) return sinClave("no tiene columnas");

        const auto ih = t_.Elegidas.find(claveHija), ip = t_.Elegidas.find(clavePadre);
        if (ih == t_.Elegidas.end()) return sinClave(MotivoTabla(Situacion::Inexistente, NombreLista(r.ForeignTable)));
        if (ip == t_.Elegidas.end()) return sinClave(MotivoTabla(Situacion::Inexistente, NombreLista(r.Table)));
        const TablasRelacionadas::Elegida& h = ih->second;
        const TablasRelacionadas::Elegida& p = ip->second;
        std::vector<Par> pares;
        for (const RelationField& campo : r.Fields) {
            const auto ch = PosicionColumna(h.Tabla, campo.ForeignName);
            if (!ch) return sinClave("la columna " + campo.ForeignName + " no está en la tabla " + h.NombreLista);
            const auto cp = PosicionColumna(p.Tabla, campo.Name);
            if (!cp) return sinClave("la columna " + campo.Name + " no está en la tabla " + p.NombreLista);
            pares.push_back({*ch, *cp});
        }
        EscriboClave(r, claveHija, h, clavePadre, p, std::move(pares));
    }

    // Ends the block with an empty line, as the index statements end theirs.
    void Termino()
    {
        if (s_.size() == inicio_) return;
        if (!(s_.size() >= inicio_ + 4 && s_.compare(s_.size() - 4, 4, "\r\n\r\n") == 0)) Linea(s_, "");
    }

private:
    void Nota(std::string_view texto)
    {
        Cabecera();
        Comentario(s_, c_.Cual, texto);
    }

    std::string Tabla(const std::string& nombre) const
    {
        return f_.NombresCitados ? Calificado(c_, nombre) : NombreObjeto(c_, nombre);
    }

    std::string Columnas(const NombresTabla& n, const std::vector<Par>& pares, bool hija) const
    {
        std::string lista;
        for (const Par& par : pares) {
            if (!lista.empty()) lista += ", ";
            lista += Identificador(c_.Cual, n.Columnas[hija ? par.Hija : par.Padre]);
        }
        return lista;
    }

    std::string MotivoClave(const NombresTabla& np, const std::vector<Par>& pares) const
    {
        std::string que = "la clave primaria";
        if (f_.Referida == ClaveReferida::Restriccion) que += " ni una restricción única";
        if (f_.Referida == ClaveReferida::IndiceUnico) que += " ni un índice único";
        return "(" + Columnas(np, pares, false) + ") no es " + que + " de " + np.Tabla + " en este script";
    }

    std::optional<std::string> MotivoTipos(const TablasRelacionadas::Elegida& h, const NombresTabla& nh,
                                           const TablasRelacionadas::Elegida& p, const NombresTabla& np,
                                           const std::vector<Par>& pares) const
    {
        for (const Par& par : pares) {
            const std::string th = TipoEnClave(c_, h.NombreLista, h.Tabla, par.Hija);
            const std::string tp = TipoEnClave(c_, p.NombreLista, p.Tabla, par.Padre);
            if (!MismoTipo(f_.Tipos, th, tp))
                return nh.Tabla + "." + nh.Columnas[par.Hija] + " es " + th + " y " + np.Tabla + "." +
                       np.Columnas[par.Padre] + " es " + tp + ": este motor exige el mismo tipo";
        }
        return std::nullopt;
    }

    void EscriboClave(const Relation& r, const std::string& claveHija, const TablasRelacionadas::Elegida& h,
                      const std::string& clavePadre, const TablasRelacionadas::Elegida& p, std::vector<Par> pares)
    {
        const NombresTabla nh = c_.Nombres.Columnas(h.Tabla, h.NombreLista);
        const NombresTabla np = c_.Nombres.Columnas(p.Tabla, p.NombreLista);
        std::vector<std::pair<std::string, std::string>> acortados;
        const std::string nombre = c_.Nombres.Foranea(Mayusculas(h.NombreLista), r.Name, acortados);
        for (const auto& [escrito, original] : acortados)
            Nota("Nombre acortado: " + escrito + " (en Access: " + original + ")");

        std::optional<std::string> impide;
        if (auto ordenados = EnOrdenDeClave(pares, ClavesReferibles(c_, f_, p.Tabla)))
            pares = std::move(*ordenados);
        else
            impide = MotivoClave(np, pares);
        if (!impide) impide = MotivoTipos(h, nh, p, np, pares);

        std::string sentencia = Sustituyo(f_.Sentencia, {{'T', Tabla(nh.Tabla)},
                                                         {'N', f_.NombresCitados ? Citado(c_.Cual, nombre)
                                                                                 : Identificador(c_.Cual, nombre)},
                                                         {'F', Columnas(nh, pares, true)},
                                                         {'P', Tabla(np.Tabla)},
                                                         {'R', Columnas(np, pares, false)}});
        if (impide) {
            Nota("Clave foránea " + nombre + " sin crear: " + *impide);
            Nota(sentencia + std::string(c_.R.Terminador));
            return;
        }
        sentencia += Acciones(r, nombre, claveHija, clavePadre, h, nh, pares);
        DeclaroClave(clavePadre, np, p);
        Cabecera();
        Linea(s_, sentencia + std::string(c_.R.Terminador));
        if (c_.R.LineaTrasIndice) Linea(s_, "");
    }

    std::string Acciones(const Relation& r, const std::string& nombre, const std::string& claveHija,
                         const std::string& clavePadre, const TablasRelacionadas::Elegida& h, const NombresTabla& nh,
                         const std::vector<Par>& pares)
    {
        std::vector<const Accion*> pedidas;
        if ((r.Attributes & relacion::BorraEnCascada) != 0) {
            pedidas.push_back(&BorraEnCascada);
            if ((r.Attributes & relacion::BorraANulo) != 0)
                Nota("Clave foránea " + nombre + " sin ON DELETE SET NULL: la relación pide también ON DELETE CASCADE");
        } else if ((r.Attributes & relacion::BorraANulo) != 0) {
            pedidas.push_back(&BorraANulo);
        }
        if ((r.Attributes & relacion::ActualizaEnCascada) != 0) pedidas.push_back(&ActualizaEnCascada);

        std::string texto;
        for (const Accion* a : pedidas) {
            const std::string sin = "Clave foránea " + nombre + " sin" + std::string(a->Texto) + ": ";
            if (!(f_.*(a->Admite))) {
                Nota(sin + "este motor no la admite");
                continue;
            }
            if (a->ANulo)
                if (const auto nn = std::find_if(pares.begin(), pares.end(),
                                                 [&](const Par& par) { return ColumnaNoNula(c_, h.Tabla, par.Hija); });
                    nn != pares.end()) {
                    Nota(sin + "la columna " + nh.Columnas[nn->Hija] + " no admite nulos");
                    continue;
                }
            Grafo& g = a->Borra ? borrados_ : actualizados_;
            if (f_.CascadasEnArbol && AbreOtroCamino(g, clavePadre, claveHija)) {
                Nota(sin + "este motor no admite dos caminos de acciones en cascada hasta una tabla");
                continue;
            }
            g[clavePadre].push_back(claveHija);
            texto += a->Texto;
        }
        return texto;
    }

    // Where the engine refers to a parent only through its declared primary
    // key, the script's key (a unique index) is declared before the first
    // foreign key that needs it.
    void DeclaroClave(const std::string& clavePadre, const NombresTabla& np, const TablasRelacionadas::Elegida& p)
    {
        if (f_.DeclaraClave.empty() || !declaradas_.insert(clavePadre).second) return;
        const auto claves = ClavesReferibles(c_, f_, p.Tabla);
        std::vector<Par> pares;
        for (std::size_t i : claves.front()) pares.push_back({i, i});
        Cabecera();
        Linea(s_, Sustituyo(f_.DeclaraClave, {{'T', Tabla(np.Tabla)}, {'F', Columnas(np, pares, false)}}) +
                      std::string(c_.R.Terminador));
        if (c_.R.LineaTrasIndice) Linea(s_, "");
    }

    void Cabecera()
    {
        if (!cabecera_) Comentario(s_, c_.Cual, "Claves foráneas");
        cabecera_ = true;
    }

    const Contexto& c_;
    const RasgosForanea& f_;
    const TablasRelacionadas& t_;
    std::string& s_;
    const std::size_t inicio_;
    bool cabecera_ = false;
    std::unordered_set<std::string> declaradas_;
    Grafo borrados_, actualizados_;
};

}  // namespace

void EscriboClavesForaneas(const Contexto& c, const std::vector<Relation>& relaciones, const TablasRelacionadas& t,
                           std::string& indices)
{
    EscritorForaneas escritor(c, t, indices);
    for (const Relation& r : relaciones) escritor.Escribo(r);
    escritor.Termino();
}

}  // namespace tarvilo
