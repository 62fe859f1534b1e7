/*
 * Carries a user's display settings from a USUARIO record into pending values, lets two dialogs
 * change them, and writes them back with one update. Colours travel as text the whole way and
 * become numeric values just to be compared or shown, which is how an untouched colour can return
 * exactly as stored. The dialogs hand back a choice without touching the database; saving is a
 * separate step that leaves the commit to the caller.
 */
#include "core/ParametrosCores.h"

#include "core/Cores.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Dialogs.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Reads a column as text, giving an empty string when the query is closed, has no current record
// or lacks the column. Le relies on this to run without checks of its own: a missing size becomes
// 0 through toInt, and a missing colour stays empty.
QString campo(const Query& q, const char* nome)
{
    if (!q.active() || q.eof())
        return QString();
    const Field* f = q.findField(QString::fromLatin1(nome));
    return f ? f->asString() : QString();
}

// The names hold accented letters, so the font dialog decodes them with fromUtf8.
struct CorBasica {
    const char* nome;
    TCor valor;
};
// The basic colours a font may take, as the font dialogs of the workstations offer them.
const CorBasica kCoresBasicas[] = {
    {"Preto", cores::clBlack},       {"Marrom", cores::clMaroon},  {"Verde", cores::clGreen},
    {"Oliva", cores::clOlive},       {"Azul-marinho", cores::clNavy}, {"Roxo", cores::clPurple},
    {"Azul-petróleo", cores::clTeal}, {"Cinza", cores::clGray},   {"Prata", cores::clSilver},
    {"Vermelho", cores::clRed},      {"Verde-limão", cores::clLime}, {"Amarelo", cores::clYellow},
    {"Azul", cores::clBlue},         {"Fúcsia", cores::clFuchsia}, {"Água", cores::clAqua},
    {"Branco", cores::clWhite},
};

} // namespace

// ------------------------------------------------------------------ pending values

QFont TFonteUsuario::fonte() const
{
    QFont f(Nome);
    // A size of 0 means none was stored. Qt refuses point sizes of zero or less, so the font then
    // keeps its default size.
    if (Tamanho > 0)
        f.setPointSize(Tamanho);
    // Each style is one bit, so bold and italic are tested separately and both may be set.
    f.setBold(Estilo & EstiloNegrito);
    f.setItalic(Estilo & EstiloItalico);
    return f;
}

void TCoresUsuario::Le(const Query& u)
{
    // Everything is overwritten, even when there is no record: texts turn empty, sizes 0 and the
    // balloon-tip choice false. The two styles are the exception, since each passes its present
    // value as the fallback for a text that is not recognised.
    CorBarraFixa = campo(u, "CORBARRAFIXA");
    CorTelaPrincipal = campo(u, "CORTELAPRINCIPAL");
    Titulo.Nome = campo(u, "NOMEDAFONTEDOTITULO");
    Titulo.Tamanho = campo(u, "TAMANHOTITULOFIXO").toInt();
    Titulo.Estilo = EstiloDoTexto(campo(u, "STYLEDOTITULO"), Titulo.Estilo);
    Titulo.Cor = campo(u, "CORFONTETITULO");
    Linhas.Nome = campo(u, "NOMEDAFONTEDASLINHAS");
    Linhas.Tamanho = campo(u, "TAMANHOLINHAS").toInt();
    Linhas.Estilo = EstiloDoTexto(campo(u, "STYLEDASLINHAS"), Linhas.Estilo);
    Linhas.Cor = campo(u, "CORFONTELINHAS");
    CorLinha1 = campo(u, "CORLINHA1");
    CorLinha2 = campo(u, "CORLINHA2");
    CorFoco = campo(u, "CORFOCO");
    // The comparison is exact: an empty value, a lower-case "s" or an "S" with spaces around it
    // all read as false.
    MostraHint = campo(u, "MOSTRAHINT") == QLatin1String("S");
}

void TCoresUsuario::CarregaPadrao(const QString& versaoWindows)
{
    // With "98" the title is MS Sans Serif 12 in white and the rows are size 10; any other text,
    // an empty one included, gives Arial 12 in navy and rows of size 8.
    const bool antigo = versaoWindows == QLatin1String("98");
    CorBarraFixa = CorParaTexto(0x00D4D4D4);
    CorTelaPrincipal = CorParaTexto(cores::clWhite);
    Titulo = antigo ? TFonteUsuario{QStringLiteral("MS Sans Serif"), 12, EstiloNegrito, CorParaTexto(cores::clWhite)}
                    : TFonteUsuario{QStringLiteral("Arial"), 12, EstiloNegrito, CorParaTexto(cores::clNavy)};
    Linhas = TFonteUsuario{QStringLiteral("MS Sans Serif"), antigo ? 10 : 8, EstiloNegrito, CorParaTexto(cores::clBlack)};
    ReiniciaLinhas();
    CorFoco = CorParaTexto(cores::clInfoBk);
}

void TCoresUsuario::ReiniciaLinhas()
{
    CorLinha1 = CorParaTexto(cores::clInfoBk);
    CorLinha2 = CorParaTexto(cores::clWhite);
}

void TCoresUsuario::Grava(Database& db, const QString& usuario) const
{
    Query q(db);
    // Each placeholder must have an entry of the same name in the table below, so a new column has
    // to be added in both places. USUARIO is the key of the where clause and is not itself
    // changed.
    q.setSql(QStringLiteral(
        "update USUARIO set CORBARRAFIXA=:CORBARRAFIXA, CORTELAPRINCIPAL=:CORTELAPRINCIPAL,"
        " NOMEDAFONTEDOTITULO=:NOMEDAFONTEDOTITULO, TAMANHOTITULOFIXO=:TAMANHOTITULOFIXO, STYLEDOTITULO=:STYLEDOTITULO,"
        " CORFONTETITULO=:CORFONTETITULO, NOMEDAFONTEDASLINHAS=:NOMEDAFONTEDASLINHAS, TAMANHOLINHAS=:TAMANHOLINHAS,"
        " STYLEDASLINHAS=:STYLEDASLINHAS, CORFONTELINHAS=:CORFONTELINHAS, CORLINHA1=:CORLINHA1, CORLINHA2=:CORLINHA2,"
        " CORFOCO=:CORFOCO, MOSTRAHINT=:MOSTRAHINT WHERE USUARIO=:USUARIO"));
    const QString negrito = TextoDoEstilo(EstiloNegrito);
    const std::pair<const char*, QVariant> valores[] = {
        {"CORBARRAFIXA", CorBarraFixa},
        {"CORTELAPRINCIPAL", CorTelaPrincipal},
        {"NOMEDAFONTEDOTITULO", Titulo.Nome},
        {"TAMANHOTITULOFIXO", Titulo.Tamanho},
        {"STYLEDOTITULO", negrito},
        {"CORFONTETITULO", Titulo.Cor},
        {"NOMEDAFONTEDASLINHAS", Linhas.Nome},
        {"TAMANHOLINHAS", Linhas.Tamanho},
        {"STYLEDASLINHAS", negrito},
        {"CORFONTELINHAS", Linhas.Cor},
        {"CORLINHA1", CorLinha1},
        {"CORLINHA2", CorLinha2},
        {"CORFOCO", CorFoco},
        {"MOSTRAHINT", MostraHint ? QStringLiteral("S") : QStringLiteral("N")},
        {"USUARIO", usuario},
    };
    for (const auto& [nome, valor] : valores)
        q.setParam(QString::fromLatin1(nome), valor);
    q.execSql();
}

// ------------------------------------------------------------------ font dialog

TDialogoFonte::TDialogoFonte(const TFonteUsuario& inicial, QWidget* parent) : QDialog(parent), inicial_(inicial)
{
    setObjectName(QStringLiteral("DialogoFonte"));
    setWindowTitle(QStringLiteral("Fonte"));
    Cbx_Fonte = new QComboBox(this);
    Cbx_Fonte->setObjectName(QStringLiteral("Cbx_Fonte"));
    Cbx_Fonte->setEditable(true);
    // The list must be filled before the stored family is looked for, or that family would be
    // inserted a second time.
    Cbx_Fonte->addItems(QFontDatabase::families());
    // A stored family this desktop lacks stays what it is.
    if (!inicial.Nome.isEmpty() && Cbx_Fonte->findText(inicial.Nome) < 0)
        Cbx_Fonte->insertItem(0, inicial.Nome);
    Cbx_Fonte->setCurrentText(inicial.Nome);

    Spn_Tamanho = new QSpinBox(this);
    Spn_Tamanho->setObjectName(QStringLiteral("Spn_Tamanho"));
    Spn_Tamanho->setRange(1, 72);
    // A missing size (0) opens as 8, and accepting the dialog then returns 8. The range also
    // limits what is shown: a stored 80 would appear, and come back, as 72.
    Spn_Tamanho->setValue(inicial.Tamanho > 0 ? inicial.Tamanho : 8);

    Cbx_Estilo = new QComboBox(this);
    Cbx_Estilo->setObjectName(QStringLiteral("Cbx_Estilo"));
    // Escolha decodes the style from the position in this list, so the order here, the index set
    // below and the decoding there must change together.
    Cbx_Estilo->addItems({QStringLiteral("Normal"), QStringLiteral("Negrito"), QStringLiteral("Itálico"),
                          QStringLiteral("Negrito Itálico")});
    // The items follow the bits: 1 bold, 2 italic.
    Cbx_Estilo->setCurrentIndex(inicial.Estilo == EstiloItalico ? 2 : inicial.Estilo == (EstiloNegrito | EstiloItalico) ? 3
                                                                       : inicial.Estilo & EstiloNegrito);

    Cbx_Cor = new QComboBox(this);
    Cbx_Cor->setObjectName(QStringLiteral("Cbx_Cor"));
    for (const CorBasica& c : kCoresBasicas)
        Cbx_Cor->addItem(QString::fromUtf8(c.nome), CorParaTexto(c.valor));
    bool ok = false;
    const TCor atual = TextoParaCor(inicial.Cor, &ok);
    // The stored text is converted to a value and back before the search, so a basic colour is
    // found even when it was stored in another written form. A colour outside the sixteen, at
    // positions 0 to 15, is added as "Atual" at position 16 with its raw text. An empty text that
    // matches nothing leaves -1, no selection.
    corInicial_ = ok ? Cbx_Cor->findData(CorParaTexto(atual)) : -1;
    if (corInicial_ < 0 && !inicial.Cor.isEmpty()) {
        Cbx_Cor->addItem(QStringLiteral("Atual"), inicial.Cor);
        corInicial_ = Cbx_Cor->count() - 1;
    }
    Cbx_Cor->setCurrentIndex(corInicial_);

    auto* botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("Btn_Ok"));
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("Btn_Cancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Fonte:"), Cbx_Fonte);
    campos->addRow(QStringLiteral("Tamanho:"), Spn_Tamanho);
    campos->addRow(QStringLiteral("Estilo:"), Cbx_Estilo);
    campos->addRow(QStringLiteral("Cor:"), Cbx_Cor);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addWidget(botoes);
}

// Compares by colour value, through the same conversion as the constructor. When the text cannot
// be read or the colour is not listed, the present selection stays.
bool TDialogoFonte::SelecionaCor(const QString& textoCor)
{
    bool ok = false;
    const TCor valor = TextoParaCor(textoCor, &ok);
    const int i = ok ? Cbx_Cor->findData(CorParaTexto(valor)) : -1;
    if (i >= 0)
        Cbx_Cor->setCurrentIndex(i);
    return i >= 0;
}

TFonteUsuario TDialogoFonte::Escolha() const
{
    TFonteUsuario f;
    // The family box is editable, so the name may have been typed with spaces around it.
    f.Nome = Cbx_Fonte->currentText().trimmed();
    f.Tamanho = Spn_Tamanho->value();
    const int estilo = Cbx_Estilo->currentIndex();
    f.Estilo = estilo == 2 ? EstiloItalico : estilo == 3 ? (EstiloNegrito | EstiloItalico) : estilo == 1 ? EstiloNegrito : 0;
    const int cor = Cbx_Cor->currentIndex();
    // An unchanged position returns the text received, not the item's normalised one. This also
    // covers -1: with nothing selected before or after, the empty text comes back. Picking another
    // colour and then returning to the first one counts as unchanged.
    f.Cor = cor == corInicial_ ? inicial_.Cor : Cbx_Cor->currentData().toString();
    return f;
}

// ------------------------------------------------------------------ colour dialog

bool EscolheCor(QWidget* parent, const QString& atual, QString* escolhida)
{
    // Cancelling leaves *escolhida untouched, so the caller may pass the very field being edited.
    QColorDialog dialogo(parent);
    dialogo.setObjectName(QStringLiteral("DialogoCor"));
    dialogo.setWindowTitle(QStringLiteral("Cor"));
    dialogo.setOption(QColorDialog::DontUseNativeDialog);
    // White stands in when the current text gives no colour. The comparison after accepting uses
    // the same fallback, so both steps start from the same colour.
    dialogo.setCurrentColor(CorDoTexto(atual, Qt::white));
    if (ui::modal(&dialogo) != QDialog::Accepted)
        return false;
    // Qt sets the selected colour when the dialog is accepted; the current colour serves if that
    // one is not valid.
    const QColor cor = dialogo.selectedColor().isValid() ? dialogo.selectedColor() : dialogo.currentColor();
    // Accepting the colour as it was keeps its stored text (a system colour keeps its name).
    *escolhida = cor.rgb() == CorDoTexto(atual, Qt::white).rgb() ? atual : TextoDaCor(cor);
    return true;
}
