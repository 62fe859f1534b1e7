/*
 * Fills in the generic list window for the address book: its constructor hands the base a query of
 * its own and then sets the SQL, columns, captions and report fields. Two column delegates show
 * stored telephone digits through a mask while keeping the list's row colours. F2 in the grid is
 * caught by the event filter and answered with the help text; other keys follow the base's
 * handling.
 */
#include "registers/Agenda.h"

#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "registers/TelaAgd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>

TFrm_Agenda* Frm_Agenda = nullptr;

namespace {

// A telephone column: its mask over the stored digits, in the list's row colours.
class TTelefoneNaGrade : public QStyledItemDelegate {
public:
    TTelefoneNaGrade(TListaCadastro* lista, QString mascara)
        : QStyledItemDelegate(lista), lista_(lista), mascara_(std::move(mascara))
    {
    }

    QString displayText(const QVariant& valor, const QLocale&) const override
    {
        return TFrm_Agenda::ComMascara(valor.toString(), mascara_);
    }

protected:
    // A column delegate replaces the grid's own in that column, so the row colour is asked for
    // again here. A selected row returns early to keep its highlight, and an invalid colour leaves
    // the default background.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_Selected)
            return;
        const QColor c = lista_->Dbg_GridDrawColumnCell(index.row());
        if (c.isValid())
            option->backgroundBrush = c;
    }

private:
    TListaCadastro* lista_;
    QString mascara_;
};

Query* NovaConsulta()
{
    return new Query(DmQuiroval->DbQuiroval);
}

} // namespace

// The mask applies only when the trimmed text is all digits and has exactly one digit for each
// '#'. With "(##) ####-####", "1133334444" becomes "(11) 3333-4444", while an eleven-digit number
// comes back untouched, spaces included.
QString TFrm_Agenda::ComMascara(const QString& digitos, const QString& mascara)
{
    const QString t = digitos.trimmed();
    if (t.isEmpty() || !std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); })
        || t.size() != mascara.count(QLatin1Char('#')))
        return digitos;
    QString r;
    int i = 0;
    for (const QChar m : mascara)
        r += m == QLatin1Char('#') ? t[i++] : m;
    return r;
}

TFrm_Agenda::TFrm_Agenda(QWidget* parent) : TListaCadastro(*NovaConsulta(), parent)
{
    setObjectName(QStringLiteral("Frm_Agenda"));
    Qr_Agenda = Qr_Lista;
    Qr_Agenda->setObjectName(QStringLiteral("Qr_Agenda"));
    // The query had to exist before the base was built, so it started without a parent; from here
    // the window owns it.
    Qr_Agenda->setParent(this);
    Ds_Agenda = new DataSource(Qr_Agenda, this);
    Tabela = QStringLiteral("agenda");
    SqlLista = QStringLiteral("Select * from Agenda");
    SqlOrdenada = QStringLiteral("Select * from Agenda order by ");
    TituloBarra = QStringLiteral("Agenda de endereços ");
    Colunas = {{QStringLiteral("NOME"), QStringLiteral("Nome"), 400},
               {QStringLiteral("TELEFONE"), QStringLiteral("Telefone"), 150},
               {QStringLiteral("CELULAR"), QStringLiteral("Celular"), 150},
               {QStringLiteral("RADIO"), QStringLiteral("Rádio"), 150}};
    CampoChave = QStringLiteral("SEQUENCIA");
    CampoDescricao = QStringLiteral("NOME");
    CaptionInclusao = QStringLiteral("Inclusão na agenda de endereços");
    CaptionAlteracao = QStringLiteral("Alteração na agenda de endereços");
    TituloRelatorio = QStringLiteral("Relatório agenda de endereços");
    ColunasRelatorio = {{QStringLiteral("NOME"), QStringLiteral("Nome"), 330},
                        {QStringLiteral("TELEFONE"), QStringLiteral("Telefone"), 180},
                        {QStringLiteral("CELULAR"), QStringLiteral("Celular"), 180}};
    GridTop = 59;
    // The delegates go by position in Colunas: 1 is TELEFONE with ten digits, 2 is CELULAR with
    // eleven. Reordering the columns means changing these indexes too.
    Dbg_Grid->setItemDelegateForColumn(1, new TTelefoneNaGrade(this, QStringLiteral("(##) ####-####")));
    Dbg_Grid->setItemDelegateForColumn(2, new TTelefoneNaGrade(this, QStringLiteral("(##) #####-####")));
}

TFrm_Agenda::~TFrm_Agenda()
{
    // The global is cleared only if it still points here, so a newer window's pointer survives.
    if (Frm_Agenda == this)
        Frm_Agenda = nullptr;
}

TDetalheCadastro* TFrm_Agenda::CriaDetalhe()
{
    return Frm_DetalhesAgd = new TFrm_DetalhesAgd;
}

bool TFrm_Agenda::PodeExcluir()
{
    QApplication::beep();
    return true;
}

void TFrm_Agenda::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    if (tecla == Qt::Key_F2) {
        if (Frm_principal)
            Frm_principal->AjudaGenericaConsulta(windowTitle(),
                                                 QStringLiteral("Esta tela é para o cadastro na agenda de endereços. "));
        return;
    }
    TListaCadastro::Dbg_GridKeyDown(tecla, modificadores);
}

bool TFrm_Agenda::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Dbg_Grid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        Dbg_GridKeyDown(Qt::Key_F2, static_cast<QKeyEvent*>(event)->modifiers());
        // Returning true keeps F2 from the grid, where Qt uses it as the edit key.
        return true;
    }
    return TListaCadastro::eventFilter(watched, event);
}
