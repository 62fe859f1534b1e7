/*
 * Shared helpers for finance windows: chart-of-accounts codes, number entry and lookups. A chart
 * code has up to four groups of 2, 2, 2 and 4 digits, and the code functions convert between the
 * text with points and the plain digits. Number fields can get a key filter for typing, while
 * LeNumeroDigitado reads the finished text. The BuscaDe functions only describe a search as data;
 * AbreBuscaFinanceira applies such a description to a TFrm_TelaCampo and to the search fields of
 * Frm_principal, then shows the window modally.
 */
#include "finance/CamposFinanceiros.h"

#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "core/MontaTela.h"

#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include <initializer_list>

namespace {

// Pads with zeros on the left and keeps the last largura digits: "7" in width 2 gives "07", and an
// empty group, read as 0, gives "00".
QString GrupoComZeros(const QString& grupo, int largura)
{
    return QStringLiteral("%1").arg(grupo.toLongLong(), largura, 10, QLatin1Char('0')).right(largura);
}

} // namespace

// ------------------------------------------------------------------ chart codes

GruposPlano GruposDoPlano(const QString& textoMascara)
{
    GruposPlano g;
    // The offsets skip the points of a text like 01.02.03.0004, at positions 2, 5 and 8. Where the
    // text is shorter, mid gives an empty group.
    g.grupo[0] = SoDigitos(textoMascara.mid(0, 2));
    g.grupo[1] = SoDigitos(textoMascara.mid(3, 2));
    g.grupo[2] = SoDigitos(textoMascara.mid(6, 2));
    g.grupo[3] = SoDigitos(textoMascara.mid(9, 4));
    return g;
}

QString ZerosNoPlano(const QString& textoMascara)
{
    const GruposPlano g = GruposDoPlano(textoMascara);
    // The first group is written even when blank, the others only when filled: "1" and "2" in the
    // first two groups give 0102, and a blank text gives 00.
    QString codigo = GrupoComZeros(g.grupo[0], 2);
    for (int i = 1; i < 4; ++i)
        if (!g.grupo[i].isEmpty())
            codigo += GrupoComZeros(g.grupo[i], i == 3 ? 4 : 2);
    return codigo;
}

int NivelDoPlano(const QString& textoMascara)
{
    const GruposPlano g = GruposDoPlano(textoMascara);
    // Searched from the right, so the deepest filled group gives the level: 01.02 is level 1, 01
    // is level 0, and a blank text gives -1.
    for (int i = 3; i >= 0; --i)
        if (!g.grupo[i].isEmpty())
            return i;
    return -1;
}

namespace {

QString CamposPlanoAgrupado(const QString& digitos, std::initializer_list<int> larguras)
{
    const QString d = digitos.trimmed();
    QStringList grupos;
    int inicio = 0;
    for (const int largura : larguras) {
        // A group is added only if digits are left for it, so no point trails: 0102 gives 01.02
        // and 0102030004 gives 01.02.03.0004.
        if (d.size() > inicio)
            grupos << d.mid(inicio, largura);
        inicio += largura;
    }
    return grupos.join(QLatin1Char('.'));
}

} // namespace

QString PlanoComPontos(const QString& digitos)
{
    return CamposPlanoAgrupado(digitos, {2, 2, 2, 4});
}

QString DigitosDoPlano(const QString& textoMascara)
{
    return SoDigitos(textoMascara);
}

// ------------------------------------------------------------------ number fields

TFiltroTeclasNumero::TFiltroTeclasNumero(QLineEdit* edit, bool aceitaVirgula)
    : QObject(edit), aceitaVirgula_(aceitaVirgula)
{
    // The filter is a child of the field, so Qt deletes it together with the edit.
    edit->installEventFilter(this);
}

// Returning true swallows the key; returning false lets the field handle it as usual.
bool TFiltroTeclasNumero::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* tecla = static_cast<QKeyEvent*>(event);
    const QString texto = tecla->text();
    // Keys without a character (arrows, Tab, Enter, Delete) and Backspace keep their work.
    if (texto.isEmpty() || tecla->key() == Qt::Key_Backspace || !texto.at(0).isPrint())
        return false;
    const QChar c = texto.at(0);
    if (c.isDigit())
        return false;
    if (aceitaVirgula_ && c == u',')
        return false;
    if (aceitaVirgula_ && c == u'.') {
        // A typed point enters as a comma, 12.5 becoming 12,5, and the point itself is swallowed.
        // The cast holds because the constructor installs the filter on a QLineEdit.
        static_cast<QLineEdit*>(watched)->insert(QStringLiteral(","));
        return true;
    }
    QApplication::beep();
    return true;
}

std::optional<double> LeNumeroDigitado(const QString& texto)
{
    // The one Brazilian reader: "1.5" is refused, not read as 15.
    return br::leNumero(texto);
}

// ------------------------------------------------------------------ chart lookup

QString DescricaoDoPlano(const QString& digitos)
{
    // Without the data module or a code there is nothing to look up, and the description is empty.
    if (!DmQuiroval || digitos.isEmpty())
        return QString();
    return BuscaCampo(QStringLiteral("DESCRPLAN"), QStringLiteral("CDPLAN"), QStringLiteral("PLANODECONTAS"),
                      DmQuiroval->DbQuiroval, digitos);
}

void AbreBuscaFinanceira(const BuscaFinanceira& b, QLineEdit* edit, QLabel* rotulo)
{
    if (!Frm_principal || !DmQuiroval)
        return;
    auto* tela = new TFrm_TelaCampo;
    Frm_TelaCampo = tela;
    TFrm_principal& p = *Frm_principal;
    // These fields belong to the main window and outlive this search, so what an earlier one left
    // there is cleared first.
    p.TabelaPesquisa = b.tabela;
    p.CondicaoPesquisa.clear();
    p.ParametrosPesquisa.clear();
    p.OrdemPesquisa.clear();
    p.CamposPesquisa.clear();
    tela->spdIncluir->hide();
    tela->ImgIncluir->hide();
    tela->setWindowTitle(b.titulo);
    tela->DefineGeometria();
    tela->IBQuery1->close();
    tela->IBQuery1->setSql(b.sql);
    tela->LimpaColunas();
    for (const BuscaFinanceira::Coluna& c : b.colunas)
        tela->AdicionaColuna(c.campo, c.titulo, c.largura);
    tela->CampoChave = b.chave;
    tela->CampoDescricao = b.descricao;
    tela->LabelDestino = rotulo;
    // The search window has separate destinations for a masked field and a plain one; just one of
    // them is set, by the description's flag.
    if (b.mascara)
        tela->MaskEditDestino = edit;
    else
        tela->EditDestino = edit;
    tela->NomeTabela = b.tabela;
    tela->TituloPesquisa = b.tituloPesquisa;
    if (b.ordem.isEmpty())
        tela->IBQuery1->open();
    else
        p.OrdenaPesquisa(tela->IBQuery1, tela->SqlOriginal, b.ordem);
    ui::modal(tela);
}

void AbreBuscaPlano(QLineEdit* edit, QLabel* rotulo)
{
    // The values fill BuscaFinanceira by position, so their order must follow the struct's. The
    // true is mascara: the chart code goes to a masked edit.
    AbreBuscaFinanceira({QStringLiteral("Plano de contas"), QStringLiteral("PlanoDeContas"),
                         QStringLiteral("select * from PlanoDeContas"), QStringLiteral(" order by CdPlan"),
                         {{QStringLiteral("CdPlan"), QStringLiteral("Código"), 130},
                          {QStringLiteral("DescrPlan"), QStringLiteral("Plano de contas"), 747}},
                         QStringLiteral("CdPlan"), QStringLiteral("DescrPlan"), true,
                         QStringLiteral("Pesquisa no Plano de contas")},
                        edit, rotulo);
    edit->setFocus();
}

BuscaFinanceira BuscaDeMeios()
{
    return {QStringLiteral("Meios de Pagamento"), QStringLiteral("MeioPgto"), QStringLiteral("select * from MeioPgto"),
            QStringLiteral(" order by CdMpg"),
            {{QStringLiteral("CdMpg"), QStringLiteral("Código"), 64}, {QStringLiteral("DescrMeio"), QStringLiteral("Descrição"), 800}},
            QStringLiteral("CdMpg"), QStringLiteral("DescrMeio"), false, QStringLiteral("Pesquisa em meios de pagamento")};
}

// The window title is the caller's; table, columns and order are fixed here.
BuscaFinanceira BuscaDeContas(const QString& tituloJanela)
{
    return {tituloJanela, QStringLiteral("Conta"), QStringLiteral("select * from Conta"), QStringLiteral(" order by CodConta"),
            {{QStringLiteral("CodConta"), QStringLiteral("Código"), 64},
             {QStringLiteral("DescrConta"), QStringLiteral("Conta corrente"), 800}},
            QStringLiteral("CodConta"), QStringLiteral("DescrConta"), false, QStringLiteral("Pesquisa em conta corrente")};
}

BuscaFinanceira BuscaDeCentros()
{
    return {QStringLiteral("Centros de custo"), QStringLiteral("CentroCusto"), QStringLiteral("select * from CentroCusto"),
            QStringLiteral(" order by CdCusto"),
            {{QStringLiteral("CdCusto"), QStringLiteral("Código"), 64},
             {QStringLiteral("DescrCusto"), QStringLiteral("Descrição"), 800}},
            QStringLiteral("CdCusto"), QStringLiteral("DescrCusto"), false, QStringLiteral("Pesquisa em centro de custo")};
}
