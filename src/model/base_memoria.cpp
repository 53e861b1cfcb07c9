#include "model/base_memoria.h"

namespace tarvilo {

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

BaseMemoria::BaseMemoria(std::vector<TableDef> tablas, std::vector<Relation> relaciones)
    : tablas_(std::move(tablas)), relaciones_(std::move(relaciones))
{
    for (const TableDef& t : tablas_) entradas_.push_back({t.Name, t.Attributes});
}

TableDef BaseMemoria::Tabla(const std::string& nombre)
{
    // Jet finds a table whatever the letter case of the name asked for.
    const std::string buscado = Mayusculas(nombre);
    for (const TableDef& t : tablas_)
        if (Mayusculas(t.Name) == buscado) return t;
    throw ErrorElementoNoEncontrado();
}

namespace {
class BaseContada : public BaseMemoria {
public:
    BaseContada(std::vector<TableDef> tablas, std::vector<Relation> relaciones, int& abiertas)
        : BaseMemoria(std::move(tablas), std::move(relaciones)), abiertas_(abiertas)
    {
        ++abiertas_;
    }
    ~BaseContada() override { --abiertas_; }

private:
    int& abiertas_;
};
}  // namespace

std::unique_ptr<BaseDatos> OrigenMemoria::Abrir(const std::string&, const std::string&)
{
    ++aperturas;
    if (fallo) throw *fallo;
    return std::make_unique<BaseContada>(tablas, relaciones, abiertas);
}

}  // namespace tarvilo
