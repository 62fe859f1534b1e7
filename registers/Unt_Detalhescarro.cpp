/*
 * Implements a dialog for tables made of a code and one text, driven by a DefinicaoCodigoENome,
 * and the car dialog built on it. The definition supplies the table, columns, labels, limits and
 * messages; the constructor turns them into edits and base-class settings. It is also kept in
 * definicao_, because Duplicidade and Vazio consult it on each save. A new dialog of this kind
 * needs only its definition, its list query and its own global pointer.
 */
#include "registers/Unt_Detalhescarro.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitTelaCampo.h"

#include <QLineEdit>

TFrm_Detalhescarro* Frm_Detalhescarro = nullptr;

// ------------------------------------------------------------------ TDetalheCodigoENome

TDetalheCodigoENome::TDetalheCodigoENome(const DefinicaoCodigoENome& definicao, Query* lista, QWidget* parent)
    : TDetalheCodigoDigitado(parent), definicao_(definicao)
{
    Edt_Codigo = CriaCampoDetalhe(this, definicao.rotuloCodigo, QStringLiteral("Edt_Codigo"), 12, 60,
                                  definicao.limiteCodigo);
    Edt_Nome = CriaCampoDetalhe(this, definicao.rotuloNome, QStringLiteral("Edt_Nome"), 56, definicao.larguraNome,
                                definicao.limiteNome);
    TFrame21->setGeometry(0, 108, 611, 49);
    resize(611, 157);

    Tabela = definicao.tabela;
    CampoChave = definicao.colunaCodigo;
    ChaveDoBanco = false;
    Edt_Chave = Edt_Codigo;
    Campos = {{Edt_Codigo, definicao.colunaCodigo}, {Edt_Nome, definicao.colunaNome}};
    MensagemChaveExistente = definicao.codigoExistente;
    CampoLocaliza = definicao.colunaCodigo;
    // One switch of the definition governs both keys, so a dialog cannot have Up without Page Down
    // by this route.
    SetaAcimaVolta = definicao.teclasCompletas;
    PageDownSalva = definicao.teclasCompletas;
    QueryLista = lista;
}

// With vazioComoDigitado a text of two blanks counts as filled; without it the blanks are trimmed
// away and the same text counts as empty.
bool TDetalheCodigoENome::Vazio(const QLineEdit* edit) const
{
    return definicao_.vazioComoDigitado ? edit->text().isEmpty() : edit->text().trimmed().isEmpty();
}

// The first failed test decides the message, and an empty result lets the save go on. In an
// alteration only the name is tested. If an inclusion has a new code and a blank name, the answer
// is nomeVazio and the focus goes to the name.
QString TDetalheCodigoENome::Duplicidade()
{
    if (Inclusao()) {
        if (CodigoExiste())
            return definicao_.codigoRepetido;
        if (Vazio(Edt_Codigo)) {
            Edt_Codigo->setFocus();
            return definicao_.codigoVazio;
        }
    }
    if (Vazio(Edt_Nome)) {
        Edt_Nome->setFocus();
        return definicao_.nomeVazio;
    }
    return {};
}

void TDetalheCodigoENome::PosicionaLista(Query& lista)
{
    TDetalheCodigoDigitado::PosicionaLista(lista);
    // Kept as a dynamic property, which a lookup can read from the dialog without knowing its
    // class. It holds the code as it stands in the edit.
    setProperty(TFrm_TelaCampo::ChaveIncluida, Edt_Codigo->text());
}

// ------------------------------------------------------------------ TFrm_Detalhescarro

namespace {

DefinicaoCodigoENome DefinicaoCarro()
{
    DefinicaoCodigoENome d;
    d.tabela = QStringLiteral("CARRO");
    d.colunaCodigo = QStringLiteral("CDCAR");
    d.colunaNome = QStringLiteral("DESCRCAR");
    d.rotuloCodigo = QStringLiteral("Código ");
    d.limiteCodigo = 3;
    d.rotuloNome = QStringLiteral("Carro");
    d.limiteNome = 20;
    d.larguraNome = 220;
    d.codigoExistente = QStringLiteral("O código do carro já foi cadastrado");
    // Both messages must be filled in, since one serves on leaving the code and the other on
    // saving; here they share one text.
    d.codigoRepetido = d.codigoExistente;
    d.codigoVazio = QStringLiteral("O campo código não pode ser deixado em branco.");
    d.nomeVazio = QStringLiteral("O campo carro não pode ser deixado em branco.");
    d.teclasCompletas = false;   // Enter alone moves on in this dialog
    return d;
}

} // namespace

// The definition passed here is a temporary, which is why the base keeps a copy and not a
// reference. Without the data module the list query is null.
TFrm_Detalhescarro::TFrm_Detalhescarro(QWidget* parent)
    : TDetalheCodigoENome(DefinicaoCarro(), DmQuiroval ? DmQuiroval->Qr_Carro : nullptr, parent)
{
    setObjectName(QStringLiteral("Frm_Detalhescarro"));
    AvisosSimples = true;
}

TFrm_Detalhescarro::~TFrm_Detalhescarro()
{
    // A later dialog may already have taken the global pointer, and it must stay reachable.
    if (Frm_Detalhescarro == this)
        Frm_Detalhescarro = nullptr;
}
