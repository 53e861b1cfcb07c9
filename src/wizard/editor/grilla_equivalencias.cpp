/*
 * Shows a span of working rows as a two-column grid: ModeloFilasEdicion fetches each cell's row
 * through LeoFilasGrilla and writes an edited cell back through GraboFilaGrilla, addressing rows
 * by their bookmarks. DelegadoTipos gives the second column an editable drop-down of type names.
 * GrillaEquivalencias is the view: one whole row selected at a time, and Tab leaving the grid. The
 * model does not own the rows, so whoever changes them elsewhere must call Releo so the view reads
 * them again.
 */
#include "grilla_equivalencias.h"

#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>

namespace tarvilo {

namespace {

QString Texto(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

ModeloFilasEdicion::ModeloFilasEdicion(std::span<FilaGrilla> filas, QString tituloMotor, QObject* padre)
    : QAbstractTableModel(padre), filas_(filas), tituloMotor_(std::move(tituloMotor))
{
}

int ModeloFilasEdicion::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : static_cast<int>(filas_.size());
}

int ModeloFilasEdicion::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : 2; }

QVariant ModeloFilasEdicion::data(const QModelIndex& indice, int rol) const
{
    // Only display, edit and bookmark reads get a value; any other role gets an empty QVariant.
    if (!indice.isValid() || (rol != Qt::DisplayRole && rol != Qt::EditRole && rol != RolMarcador)) return {};
    // One row fetched after the bookmark of the row above, as the grid asks.
    BufferFilas buffer(1, 2);
    const int fila = indice.row();
    // For row 0 no bookmark is passed, so the fetch starts at the first row and the value computed
    // here is not used.
    const std::string anterior = MarcadorDeFila(fila - 1);
    LeoFilasGrilla(filas_, buffer, fila == 0 ? std::nullopt : std::optional<std::string_view>(anterior), false);
    // When the fetch brings back no row, the cell shows nothing.
    if (buffer.Filas == 0) return {};
    if (rol == RolMarcador) return Texto(buffer.Marcadores[0]);
    // The cell's column, 0 or 1, picks its text from the one fetched row.
    return Texto(buffer.Celdas[0][indice.column()]);
}

bool ModeloFilasEdicion::setData(const QModelIndex& indice, const QVariant& valor, int rol)
{
    // Column 0 is read-only, and only an EditRole write is accepted.
    if (!indice.isValid() || rol != Qt::EditRole || indice.column() == 0) return false;
    // Only the edited column gets a value; the other entry stays empty, so the write is given
    // nothing for it.
    std::vector<std::optional<std::string>> valores(2);
    valores[indice.column()] = valor.toString().toStdString();
    // When the write is refused, setData returns false and no dataChanged is emitted, so the view
    // keeps the cell's old text.
    if (!GraboFilaGrilla(filas_, MarcadorDeFila(indice.row()), valores)) return false;
    emit dataChanged(indice, indice, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant ModeloFilasEdicion::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole) return {};
    // Column 0 is always headed "Access"; the second column takes the engine title given at
    // construction.
    return seccion == 0 ? QStringLiteral("Access") : tituloMotor_;
}

Qt::ItemFlags ModeloFilasEdicion::flags(const QModelIndex& indice) const
{
    if (!indice.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return indice.column() == 0 ? base : base | Qt::ItemIsEditable;
}

void ModeloFilasEdicion::Releo()
{
    // A reset with nothing in between makes every attached view drop what it holds and ask again
    // for rowCount and each cell's data.
    beginResetModel();
    endResetModel();
}

DelegadoTipos::DelegadoTipos(QStringList tipos, QObject* padre) : QStyledItemDelegate(padre), tipos_(std::move(tipos))
{
}

QWidget* DelegadoTipos::createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* combo = new QComboBox(padre);
    combo->setEditable(true);
    combo->addItems(tipos_);
    // A typed name is kept as typed: not added to the list, and not turned
    // into a listed name that differs from it only in case.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->completer()->setCaseSensitivity(Qt::CaseSensitive);
    return combo;
}

void DelegadoTipos::setEditorData(QWidget* editor, const QModelIndex& indice) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    const QString actual = indice.data(Qt::EditRole).toString();
    // The match is exact and case-sensitive: for a name not in the list it yields -1, so no item
    // is selected, and the next line still puts the cell's own text in the edit box.
    combo->setCurrentIndex(combo->findText(actual, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    combo->setEditText(actual);
}

void DelegadoTipos::setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const
{
    // currentText carries a typed name even when the list does not hold it.
    modelo->setData(indice, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
}

GrillaEquivalencias::GrillaEquivalencias(QWidget* padre) : QTableView(padre)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // TAB leaves the grid for the next control, as Enter does on the last row.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    // Rows as tight as the text allows, so that all eleven show at once.
    verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
}

void GrillaEquivalencias::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint pista)
{
    // TAB in a cell leaves the grid too, instead of opening the next cell.
    const bool sale = pista == QAbstractItemDelegate::EditNextItem || pista == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, sale ? QAbstractItemDelegate::NoHint : pista);
    // Focus goes to the next control for EditNextItem, and to the previous one for
    // EditPreviousItem.
    if (sale) focusNextPrevChild(pista == QAbstractItemDelegate::EditNextItem);
}

int GrillaEquivalencias::AltoParaTodasLasFilas() const
{
    const int filas = model() != nullptr ? model()->rowCount() : 0;
    // Header, rows and both frame edges: for example, a 20-pixel header, 11 rows of 17 and a
    // 1-pixel frame give 20 + 187 + 2 = 209.
    return horizontalHeader()->sizeHint().height() + filas * verticalHeader()->defaultSectionSize() + 2 * frameWidth();
}

void GrillaEquivalencias::ConfirmoEdicion()
{
    // Does nothing when no cell editor is open.
    if (state() != QAbstractItemView::EditingState) return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        // Commits before closing, so the typed text reaches setData; the NoHint close leaves the
        // focus where it is.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

}  // namespace tarvilo
