// A schema held in memory: what tests, benchmarks and JSON schemas open.
#pragma once

#include "model/base_datos.h"

#include <optional>

namespace tarvilo {

class BaseMemoria : public BaseDatos {
public:
    explicit BaseMemoria(std::vector<TableDef> tablas);
    const std::vector<EntradaTabla>& TableDefs() override { return entradas_; }
    TableDef Tabla(const std::string& nombre) override;

private:
    std::vector<TableDef> tablas_;
    std::vector<EntradaTabla> entradas_;
};

class OrigenMemoria : public OrigenDatos {
public:
    explicit OrigenMemoria(std::vector<TableDef> tablas = {}) : tablas(std::move(tablas)) {}
    std::unique_ptr<BaseDatos> Abrir(const std::string& ruta, const std::string& password) override;

    std::vector<TableDef> tablas;
    std::optional<ErrorJet> fallo;  // when set, every opening fails with it
    int aperturas = 0;
    int abiertas = 0;  // databases opened and not yet closed
};

}  // namespace tarvilo
