// The grid of the equivalence editor: a two-column table over the working
// rows, read and written through the row fetch and write of the logic, with
// the engine's type names as a drop-down in the second column.
#pragma once

#include "equivalences/editor.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>

namespace tarvilo {

class ModeloFilasEdicion : public QAbstractTableModel {
    Q_OBJECT
public:
    // The bookmark of a row, as the logic knows it.
    static constexpr int RolMarcador = Qt::UserRole;

    ModeloFilasEdicion(std::span<FilaGrilla> filas, QString tituloMotor, QObject* padre = nullptr);

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int rol = Qt::EditRole) override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

    // The rows changed behind the model: every row is read again.
    void Releo();

private:
    std::span<FilaGrilla> filas_;
    QString tituloMotor_;
};

// An editable drop-down: the engine's names to pick from, or any name typed.
class DelegadoTipos : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DelegadoTipos(QStringList tipos, QObject* padre = nullptr);

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion,
                          const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override;

private:
    QStringList tipos_;
};

class GrillaEquivalencias : public QTableView {
    Q_OBJECT
public:
    explicit GrillaEquivalencias(QWidget* padre = nullptr);

    // Delivers a cell edit still open to the model and closes its editor.
    void ConfirmoEdicion();

    // The height that shows every row without scrolling.
    int AltoParaTodasLasFilas() const;

protected slots:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint pista) override;
};

}  // namespace tarvilo
