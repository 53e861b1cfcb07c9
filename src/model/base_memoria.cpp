/*
 * Implements the shared helpers of BaseDatos: omission text, the not-found error and listable
 * names. Also holds a database kept in memory, whose tables and rows are found by upper-cased
 * name. Its opener counts openings and live databases, and fails with a preset error when one is
 * set.
 */
#include "model/base_memoria.h"

namespace tarvilo {

Omision OmisionDe(std::string objeto, const ErrorJet& e)
{
    return {std::move(objeto), DetalleDe(e)};
}

std::string TextoOmision(const Omision& o)
{
    // Plural objects take the plural verb: "las relaciones" gives "Se omiten las relaciones por
    // daño en la base de datos: ...".
    const bool varios = o.Objeto.starts_with("las ") || o.Objeto.starts_with("los ");
    return (varios ? "Se omiten " : "Se omite ") + o.Objeto + " por daño en la base de datos: " + o.Motivo;
}

ErrorJet ErrorElementoNoEncontrado()
{
    return ErrorJet(error::ElementoNoEncontrado, "Elemento no encontrado en esta colección.");
}

std::vector<std::string> NombresListables(BaseDatos& base)
{
    std::vector<std::string> nombres;
    for (const EntradaTabla& e : base.TableDefs())
        if (!EsTablaDeSistema(e.Attributes)) nombres.push_back(NombreLista(e.Name));
    return nombres;
}

BaseMemoria::BaseMemoria(std::vector<TableDef> tablas, std::vector<Relation> relaciones, FilasMemoria filas,
                         bool tieneFilas, std::vector<Consulta> consultas)
    : filas_(std::move(filas)), tieneFilas_(tieneFilas), tablas_(std::move(tablas)), relaciones_(std::move(relaciones)),
      consultas_(std::move(consultas))
{
    entradas_.reserve(tablas_.size());
    porNombre_.reserve(tablas_.size());
    // emplace leaves an existing entry in place, so of two names differing only in case, Tabla
    // finds the earlier one.
    for (std::size_t k = 0; k < tablas_.size(); ++k) {
        entradas_.push_back({tablas_[k].Name, tablas_[k].Attributes});
        porNombre_.emplace(Mayusculas(tablas_[k].Name), k);
    }
}

TableDef BaseMemoria::Tabla(const std::string& nombre)
{
    // Jet finds a table whatever the letter case of the name asked for.
    const auto hallada = porNombre_.find(Mayusculas(nombre));
    if (hallada == porNombre_.end()) throw ErrorElementoNoEncontrado();
    return tablas_[hallada->second];
}

namespace {

class FilasVector : public FilasTabla {
public:
    explicit FilasVector(const std::vector<std::vector<Valor>>* filas) : filas_(filas) {}
    bool Siguiente(std::vector<Valor>& fila) override
    {
        // A null pointer stands for a table with no entry in the row map, which then yields no
        // rows; each row is copied into fila.
        if (filas_ == nullptr || siguiente_ == filas_->size()) return false;
        fila = (*filas_)[siguiente_++];
        return true;
    }

private:
    const std::vector<std::vector<Valor>>* filas_;
    std::size_t siguiente_ = 0;
};

}  // namespace

std::unique_ptr<FilasTabla> BaseMemoria::Filas(const std::string& nombre)
{
    const std::string clave = Mayusculas(nombre);
    // An unknown table throws 3265 even if the row map has its name; the map's keys must already
    // be upper-cased to be found.
    if (porNombre_.count(clave) == 0) throw ErrorElementoNoEncontrado();
    const auto f = filas_.find(clave);
    return std::make_unique<FilasVector>(f == filas_.end() ? nullptr : &f->second);
}

namespace {
class BaseContada : public BaseMemoria {
public:
    BaseContada(std::vector<TableDef> tablas, std::vector<Relation> relaciones, FilasMemoria filas,
                std::vector<Consulta> consultas, int& abiertas)
        : BaseMemoria(std::move(tablas), std::move(relaciones), std::move(filas), true, std::move(consultas)),
          abiertas_(abiertas)
    {
        // Counts live databases through the opener's counter, so the opener must outlive every
        // database it opened.
        ++abiertas_;
    }
    ~BaseContada() override { --abiertas_; }

private:
    int& abiertas_;
};
}  // namespace

std::unique_ptr<BaseDatos> OrigenMemoria::Abrir(const std::string&, const std::string&)
{
    // The attempt is counted before a set failure is thrown. Every successful opening copies the
    // tables, relations, rows and queries, so later changes to the opener are not seen.
    ++aperturas;
    if (fallo) throw *fallo;
    return std::make_unique<BaseContada>(tablas, relaciones, filas, consultas, abiertas);
}

}  // namespace tarvilo
