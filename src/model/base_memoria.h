// A schema held in memory: what tests, benchmarks and JSON schemas open.
#pragma once

#include "model/base_datos.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace tarvilo {

// Rows by upper-cased stored table name.
using FilasMemoria = std::unordered_map<std::string, std::vector<std::vector<Valor>>>;

class BaseMemoria : public BaseDatos {
public:
    explicit BaseMemoria(std::vector<TableDef> tablas, std::vector<Relation> relaciones = {}, FilasMemoria filas = {},
                         bool tieneFilas = true, std::vector<Consulta> consultas = {});
    const std::vector<EntradaTabla>& TableDefs() override { return entradas_; }
    TableDef Tabla(const std::string& nombre) override;
    const std::vector<Relation>& Relations() override { return relaciones_; }
    bool TieneFilas() const override { return tieneFilas_; }
    std::unique_ptr<FilasTabla> Filas(const std::string& nombre) override;
    std::vector<Consulta> Consultas() override { return consultas_; }

private:
    FilasMemoria filas_;
    bool tieneFilas_;
    std::vector<TableDef> tablas_;
    std::vector<Relation> relaciones_;
    std::vector<Consulta> consultas_;
    std::vector<EntradaTabla> entradas_;
    // Upper-cased name to position in tablas_, the first of equal names.
    std::unordered_map<std::string, std::size_t> porNombre_;
};

class OrigenMemoria : public OrigenDatos {
public:
    explicit OrigenMemoria(std::vector<TableDef> tablas = {}, std::vector<Relation> relaciones = {})
        : tablas(std::move(tablas)), relaciones(std::move(relaciones)) {}
    std::unique_ptr<BaseDatos> Abrir(const std::string& ruta, const std::string& password) override;

    std::vector<TableDef> tablas;
    std::vector<Relation> relaciones;
    std::vector<Consulta> consultas;
    FilasMemoria filas;
    std::optional<ErrorJet> fallo;  // when set, every opening fails with it
    int aperturas = 0;
    int abiertas = 0;  // databases opened and not yet closed
};

}  // namespace tarvilo
