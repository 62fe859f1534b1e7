/*
 * Holds what the two price forms share: builders for their pages, checks for typed codes and
 * amounts, lookups, and the filling of the fields from a product row and its tax row. A form
 * builds its pages first, which also registers the numeric edits in lists, and then calls
 * PreparaEdicao to connect buttons and key handling to what was built. Leaving an edit formats it
 * through those lists, and the margin price is computed from the edits' texts. Parts that differ
 * between the forms come in through model structures and member hooks.
 */
#include "products/CamposPrecos.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/MontaTela.h"
#include "core/ParametrosLoja.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "core/senha.h"
#include "core/UntAjuda.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "partners/TelaForn.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "products/Mercad.h"
#include "products/RegrasPrecos.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVariant>

namespace {

// A number column with its decimals and thousands points; "0,00" for an empty or unreadable one.
QString NumeroPreco(const Field& campo, int casas)
{
    return br::number(campo.asFloat(), casas);
}

} // namespace

// The page is created without a parent because addTab gives it to the tab widget, which then owns
// it.
QWidget* CriaPaginaProduto(QTabWidget* abas, const char* nome, const QString& titulo)
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QString::fromLatin1(nome));
    abas->addTab(pagina, titulo);
    return pagina;
}

// A limit of zero or less keeps QLineEdit's own maximum length. The object name is set here so
// that the edit can be found by name.
QLineEdit* CriaEditPreco(QWidget* pai, const char* nome, int limite, bool maiusculas)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (limite > 0)
        e->setMaxLength(limite);
    if (maiusculas)
        ForcaMaiusculas(e);
    return e;
}

// The minimum width reserves room for a value while the label is still empty.
QLabel* CriaRotuloPreco(QWidget* pai, const char* nome, int largura)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setMinimumWidth(largura);
    return l;
}

QPushButton* CriaBotaoBuscaPreco(QWidget* pai, const char* nome)
{
    auto* b = CriaBotaoTela(pai, nome, QStringLiteral("..."));
    b->setFixedWidth(24);
    return b;
}

// Keeps the closed combo about 24 characters wide however long its descriptions are, while the
// opened list grows to show them whole. Call it after the items are added, because the width is
// measured from them; items added later are not counted.
void EncurtaComboImposto(QComboBox* combo)
{
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(24);
    combo->view()->setTextElideMode(Qt::ElideNone);
    combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 24);
}

QComboBox* CriaComboImposto(QWidget* pai, const char* nome, const char* coluna)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItems(ListaCodigosImpostoPreco(QString::fromLatin1(coluna)).itens);
    // The combo carries the name of its column, and DefineComboImposto and CodigoComboImposto read
    // it back to find the list the items came from. Without it they could not translate between
    // code and position.
    c->setProperty("colunaImposto", QString::fromLatin1(coluna));
    // Adding items to an empty combo selects the first one; -1 takes that back, so a new combo
    // shows no choice.
    c->setCurrentIndex(-1);
    EncurtaComboImposto(c);
    return c;
}

// Finds the code's position in the column's list. A code the list does not have gives a negative
// position, and the combo then keeps the choice it had.
void DefineComboImposto(QComboBox* combo, const QString& codigo)
{
    const int item = ItemDoCodigoImposto(ListaCodigosImpostoPreco(combo->property("colunaImposto").toString()), codigo);
    if (item >= 0)
        combo->setCurrentIndex(item);
}

// The position in the combo is used as the position in the list, so the items must stay in the
// order CriaComboImposto added them.
QString CodigoComboImposto(const QComboBox* combo)
{
    return CodigoDoItemImposto(ListaCodigosImpostoPreco(combo->property("colunaImposto").toString()), combo->currentIndex());
}

// Returns false only for text that is not a number; the caller should then stop, as the edit has
// the focus again. With two decimals "12,5" becomes "12,50". An empty edit becomes "0,00",
// whatever the number of decimals, or stays empty when the caller asks for that.
bool FormataValorPreco(QLineEdit* edit, int casas, ValorVazio vazio)
{
    const QString texto = edit->text().trimmed();
    if (texto.isEmpty()) {
        edit->setText(vazio == ValorVazio::Zero ? QStringLiteral("0,00") : QString());
        return true;
    }
    const std::optional<double> valor = br::leNumero(texto);
    if (!valor) {
        // The text stays for the clerk to mend.
        AvisoUsuario(br::mensagemNumeroInvalido(texto), QStringLiteral("OK"), QStringLiteral("I"));
        edit->setFocus();
        return false;
    }
    edit->setText(br::number(*valor, casas));
    return true;
}

// When the three texts give no price, the label keeps what it showed before.
void MostraPrecoMargem(const QLineEdit* custo, const QLabel* custoFixo, const QLineEdit* margem, QLabel* total)
{
    const std::optional<double> preco = PrecoPelaMargem(custo->text(), custoFixo->text(), margem->text());
    if (preco)
        total->setText(br::number(*preco, 2));
}

// Shows price 1 less the margin price: 15,00 against 12,00 gives 3,00, and a price 1 below the
// margin price gives a negative number. With price 1 empty it copies the text of `total`, so
// MostraPrecoMargem must have run before. A margin price that cannot be computed counts as 0.
void MostraDiferencaPreco1(const QLineEdit* custo, const QLabel* custoFixo, const QLineEdit* margem, const QLineEdit* preco1,
                           const QLabel* total, QLabel* diferenca)
{
    if (preco1->text().trimmed().isEmpty()) {
        diferenca->setText(total->text());
        return;
    }
    const double pelaMargem = PrecoPelaMargem(custo->text(), custoFixo->text(), margem->text()).value_or(0);
    diferenca->setText(br::number(br::leNumero(preco1->text()).value_or(0) - pelaMargem, 2));
}

// Reuses the general help form through its global pointer, with the send button hidden and the
// window's own caption in the title.
void MostraAjudaPrecos(QWidget* janela)
{
    FrmAjuda = new TFrmAjuda(janela);
    FrmAjuda->BtnEnviar->hide();
    FrmAjuda->setWindowTitle(QStringLiteral("Tela de ajuda: ") + janela->windowTitle());
    FrmAjuda->DefineLinhas({
        QString::fromUtf8("Na palheta de Preços / peso, os vários preços de venda é para quando você for atender o cliente e escolher um "
                          "produto, você poderá escolher um dos preços aqui definidos. "),
        QString::fromUtf8("O peso é quando você for vender produtos e mandar entregar, a nota tem os campos dos pesos, com o peso "
                          "cadastrado, o programa calculará o peso total dos produtos. Se não imprimir a nota não precisa informar os pesos."),
        QString::fromUtf8("O plano de contas é para que saia no DGR, mas para isso precisa cadastrar um plano especifico para o código "
                          "cadastrado lá dentro da tela de planos de contas. "),
    });
    ui::modal(FrmAjuda);
}

// An empty rate code is accepted and clears the label. A code without a rate in ALIQUOTA beeps,
// warns and returns false, but leaves the focus to the caller. A found rate of 18 is shown as
// "18,00 %".
bool ConfereAliquotaPdv(QLineEdit* aliquota, QLabel* rotulo, Database& db)
{
    if (aliquota->text().trimmed().isEmpty()) {
        rotulo->clear();
        return true;
    }
    const QString taxa = BuscaCampo(QStringLiteral("PERCENTUAL"), QStringLiteral("CODIGO"), QStringLiteral("ALIQUOTA"), db,
                                    aliquota->text());
    if (taxa.isEmpty()) {
        QApplication::beep();
        rotulo->clear();
        AvisoUsuario(QString::fromUtf8("O código da aliquota não foi cadastrado."), QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    rotulo->setText(br::number(br::leNumero(taxa).value_or(taxa.toDouble()), 2) + QStringLiteral(" %"));
    return true;
}

bool ConferePlanoPrecos(QLineEdit* plano, QLabel* rotulo, Database& db, const RecusaCodigo& recusa)
{
    // The edit has an input mask, whose points stay in the text even when nothing was typed, so
    // emptiness is judged by the digits.
    if (SoDigitos(plano->text()).isEmpty()) {
        rotulo->clear();
        return true;
    }
    CodigoConferido c{plano, rotulo, QStringLiteral("DescrPlan"), QStringLiteral("CdPlan"), QStringLiteral("PlanoDeContas"),
                      BuscaCodigo::Texto, QString::fromUtf8("o código do plano de contas não foi encontrado.")};
    // The lookup value is the code without the points of the mask, while the edit goes on showing
    // them.
    c.valor = TiraMascara(plano->displayText(), QStringLiteral("Plano"));
    return ConfereCodigos({c}, db, recusa);
}

// Gives no check when there is nothing to look up, and clears the description then. The text "
// 0.00000" counts as empty too, and is compared untrimmed, leading blank included.
std::optional<CodigoConferido> CfopConferido(QLineEdit* cfop, QLabel* rotulo)
{
    if (cfop->text().trimmed().isEmpty() || cfop->text() == QLatin1String(" 0.00000")) {
        rotulo->clear();
        return std::nullopt;
    }
    CodigoConferido c{cfop, rotulo, QStringLiteral("DescrOp"), QStringLiteral("CFOp"), QStringLiteral("OpFiscal"),
                      BuscaCodigo::Texto, QString::fromUtf8("Operação não cadastrada.")};
    c.bipa = true;
    return c;
}

// Builds the page with the costs on the left and the fifteen prices on the right, calling the
// model's two hooks at fixed places in the left grid. Qt's default tab order follows the order of
// creation, so moving a control here also moves it in the tab sequence. The edits are appended to
// `valores` and `formatados`, on which PreparaEdicao and SaiDoValor depend.
void MontaPaginaPrecos(CamposPaginaPrecos& c, QTabWidget* abas, const ModeloPaginaPrecos& modelo, ValoresPreco& valores,
                       FormatosPreco& formatados)
{
    c.TsOutros = CriaPaginaProduto(abas, "TsOutros", QStringLiteral("   Preços / Peso"));
    QWidget* p = c.TsOutros;
    auto* h = new QHBoxLayout(p);
    auto* custos = new QGroupBox(QStringLiteral("Custos / Outros"), p);
    auto* precos = new QGroupBox(QString::fromUtf8("Preços de venda"), p);
    h->addWidget(custos, 1);
    h->addWidget(precos, 1);
    {
        TGradeTela g(custos, 1);
        c.Edt_Custo = CriaEditPreco(custos, "Edt_Custo", 18);
        g.campo(QString::fromUtf8(modelo.rotuloCusto), c.Edt_Custo);
        c.Edt_CustoInt = CriaRotuloPreco(custos, "Edt_CustoInt", 100);
        g.campo(QStringLiteral("Custo fixo "), c.Edt_CustoInt);
        c.LblCustoComerc = CriaRotuloPreco(custos, "LblCustoComerc", 100);
        // Starts at "0,00" because nothing else in the filling of the product's columns writes
        // this label.
        c.LblCustoComerc->setText(QStringLiteral("0,00"));
        g.campo(QString::fromUtf8("Custo de comercialiação"), c.LblCustoComerc);
        c.Edt_Percentual = CriaEditPreco(custos, "Edt_Percentual", modelo.tamanhoValor);
        g.campo(QStringLiteral("% Margem de lucro"), c.Edt_Percentual);
        c.LblTotal = CriaRotuloPreco(custos, "LblTotal", 100);
        g.campo(QStringLiteral("Preço de venda R$"), c.LblTotal);
        c.LblDif = CriaRotuloPreco(custos, "LblDif", 100);
        g.campo(QStringLiteral("Dif Pvc e Pr. Venda1 R$"), c.LblDif);
        c.Edt_desconto = CriaEditPreco(custos, "Edt_desconto", modelo.tamanhoValor);
        g.campo(QStringLiteral("Preço promocional"), c.Edt_desconto);
        c.lblcustomedio = CriaRotuloPreco(custos, "lblcustomedio", 100);
        g.campo(QString::fromUtf8("Custo Médio R$"), c.lblcustomedio);
        if (modelo.aposCustoMedio)
            modelo.aposCustoMedio(g, custos);
        g.titulo(QStringLiteral("Peso do produto"));
        c.Edt_PesoBruto = CriaEditPreco(custos, "Edt_PesoBruto", modelo.tamanhoValor);
        g.campo(QStringLiteral("Peso bruto "), c.Edt_PesoBruto);
        c.Edt_PesoLiq = CriaEditPreco(custos, "Edt_PesoLiq", modelo.tamanhoValor);
        g.campo(QString::fromUtf8("Peso líquido"), c.Edt_PesoLiq);
        c.Edt_Comissao = CriaEditPreco(custos, "Edt_Comissao", modelo.tamanhoComissao);
        g.campo(QString::fromUtf8("Comissão %"), c.Edt_Comissao);
        if (modelo.aposComissao)
            modelo.aposComissao(g, custos);
        // The account plan's three controls are created hidden, not left out: MostraColunasPreco
        // writes the edit and ConfereCodigosPrecos reads it whether or not it is shown.
        c.Edt_PlanoDeContas = CriaMascaraTela(custos, "Edt_PlanoDeContas", "99.99.99.9999");
        c.BtnPlano = CriaBotaoBuscaPreco(custos, "BtnPlano");
        c.LblPlano = CriaRotuloPreco(custos, "LblPlano");
        for (QWidget* w : std::initializer_list<QWidget*>{c.Edt_PlanoDeContas, c.BtnPlano, c.LblPlano})
            w->hide();
        g.fim();
    }
    {
        TGradeTela g(precos, 2);
        // Index i holds price i + 1, so Edt_Preco[0] is "Edt_Preco1" and goes with column
        // PRVENDA1. Index 9 is price 10, whose caption comes from the model.
        for (int i = 0; i < 15; ++i) {
            const QByteArray nome = "Edt_Preco" + QByteArray::number(i + 1);
            QLineEdit* e = c.Edt_Preco[size_t(i)] = CriaEditPreco(precos, nome.constData(), 10);
            g.campo(i == 9 ? QString::fromUtf8(modelo.rotuloPreco10) : QStringLiteral("Preço de venda %1").arg(i + 1), e);
            valores << e;
            formatados << std::pair{e, 2};
        }
        g.fim();
    }
    // An edit added to this page must go into both lists: the first gives it the numeric input and
    // right alignment, the second its number of decimals on exit. The cost has four decimals here
    // and the others two, the same as MostraColunasPreco uses to fill them.
    valores << c.Edt_Custo << c.Edt_Percentual << c.Edt_desconto << c.Edt_PesoBruto << c.Edt_PesoLiq << c.Edt_Comissao;
    formatados << std::pair{c.Edt_Custo, 4} << std::pair{c.Edt_Percentual, 2} << std::pair{c.Edt_PesoBruto, 2}
               << std::pair{c.Edt_PesoLiq, 2} << std::pair{c.Edt_desconto, 2} << std::pair{c.Edt_Comissao, 2};
}

// The column given to each combo picks its list of codes and must match the one MostraImpostoPreco
// reads for it, or a stored code would be looked up in the wrong list.
void MontaCombosSituacao(CamposPaginaImpostos& c, TGradeTela& g, QWidget* pagina)
{
    // The pointer is taken by reference so that the new combo is stored in the page's structure as
    // well as placed in the grid.
    const auto combo = [&](QComboBox*& cbx, const char* nome, const char* rotulo, const char* coluna) {
        cbx = CriaComboImposto(pagina, nome, coluna);
        g.campo(QString::fromUtf8(rotulo), cbx);
    };
    combo(c.CbxTipoSubst, "CbxTipoSubst", "Tipo de substituição", "TIPOSUBST");
    combo(c.CbxOrigemMerc, "CbxOrigemMerc", "Origem da mercadoria", "ORIGMERC");
    combo(c.CbxEspecie, "CbxEspecie", "Código da situação tributária", "ESPECIETRIB");
    combo(c.CbxCofins, "CbxCofins", "Espécie de Cofins", "ESPECIECOFINS");
    combo(c.CbxPis, "CbxPis", "Espécie de Pis", "TIPOPIS");
    combo(c.cbXmodicms, "cbXmodicms", "Modalidade do ICMS", "ICMSMOD");
}

// MostraImpostoPreco fills these two combos together with those of MontaCombosSituacao, so a form
// needs both calls before it shows a tax row.
void MontaCombosIpi(CamposPaginaImpostos& c, TGradeTela& g, QWidget* pagina)
{
    c.CbxTribIpi = CriaComboImposto(pagina, "CbxTribIpi", "TRIBIPI");
    g.campo(QString::fromUtf8("Tributação de IPI"), c.CbxTribIpi);
    c.CbxClasIpi = CriaComboImposto(pagina, "CbxClasIpi", "CLASSIPI");
    g.campo(QString::fromUtf8("Classificação de IPI"), c.CbxClasIpi);
}

// The two boxes are hidden and put in no layout; they serve as holders of the state that
// MostraImpostoPreco sets from the tax row.
void CriaMarcasPisCofins(CamposPaginaImpostos& c, QWidget* pagina)
{
    c.ChkConfins = new QCheckBox(QStringLiteral("Incide COFINS"), pagina);
    c.ChkConfins->setObjectName(QStringLiteral("ChkConfins"));
    c.ChkConfins->hide();
    c.ChkPis = new QCheckBox(QStringLiteral("Incide PIS"), pagina);
    c.ChkPis->setObjectName(QStringLiteral("ChkPis"));
    c.ChkPis->hide();
}

// The structure is const, but its three control members are references to the form's own pointers.
// The assignments therefore fill the form's fields, even when the structure is a temporary in the
// call.
void CriaCodigoPreco(TGradeTela& grade, QWidget* pai, const CodigoPreco& c)
{
    c.edit = CriaEditPreco(pai, c.nomeEdit, c.limite, c.maiusculas);
    c.botao = CriaBotaoBuscaPreco(pai, c.nomeBotao);
    c.descricao = CriaRotuloPreco(pai, c.nomeDescricao);
    grade.codigo(QString::fromUtf8(c.rotulo), c.edit, c.botao, c.descricao);
}

// Turns a kind of code into a ready check, with the column to show, the key, the table and the
// message taken from one row of the table below. A kind without a row would come back with just
// its edit and label, so a new kind needs a row here.
CodigoConferido ConferenciaProduto(CodigoProduto codigo, QLineEdit* edit, QLabel* rotulo)
{
    struct Conferencia {
        CodigoProduto codigo;
        BuscaCodigo busca;
        const char* campo;
        const char* chave;
        const char* tabela;
        const char* mensagem;
        const char* entrada;   // the menu entry of the register the first sale needs, if any
        bool feminino;
    };
    static const Conferencia conferencias[] = {
        // A group code is looked up as typed, a trailing blank included.
        {CodigoProduto::Grupo, BuscaCodigo::SemTrim, "DescrGrupo", "CdGrupo", "Grupo", "O código do grupo não foi encontrado.", "Grupos", false},
        {CodigoProduto::SubGrupo, BuscaCodigo::Texto, "DescrSGrupo", "CdSGrupo", "SubGrupo", "O código do subgrupo não foi encontrado.", "", false},
        {CodigoProduto::Cor, BuscaCodigo::Texto, "DescrCor", "CdCor", "Cor", "O código da côr não foi encontrado.", "", false},
        {CodigoProduto::Tamanho, BuscaCodigo::Texto, "DescrTam", "CdTam", "Tamanho", "O código do Tamanho não foi encontrado.", "", false},
        {CodigoProduto::Linha, BuscaCodigo::Texto, "DescrLinha", "CdLinha", "Linha", "O código da linha não foi encontrado.", "", false},
        {CodigoProduto::Unidade, BuscaCodigo::Texto, "DescrUnd", "CdUnd", "Unidade", "O código da unidade de medida não foi encontrado.", "", false},
        // Any row of FORNEC: a carrier's code passes although the lookups list suppliers only.
        {CodigoProduto::Fornecedor, BuscaCodigo::Numero, "FantasiaFornec", "CdFrn", "Fornec", "O código do fornecedor não foi encontrado.", "", false},
        {CodigoProduto::Setor, BuscaCodigo::Texto, "DescrSetor", "CDSET", "Setor", "o código do setor não foi encontrado.", "", false},
        {CodigoProduto::Classificacao, BuscaCodigo::Texto, "DescrClas", "Codigo", "Clasfisc",
         "o código da classificação fiscal não foi encontrado.", "", false},
    };
    CodigoConferido conferido;
    conferido.edit = edit;
    conferido.rotulo = rotulo;
    for (const Conferencia& c : conferencias)
        if (c.codigo == codigo) {
            conferido.campo = QString::fromLatin1(c.campo);
            conferido.chave = QString::fromLatin1(c.chave);
            conferido.tabela = QString::fromLatin1(c.tabela);
            conferido.busca = c.busca;
            conferido.mensagem = QString::fromUtf8(c.mensagem);
            // Only the group names a menu entry; its message gets a second line telling where to
            // register one.
            if (*c.entrada)
                conferido.mensagem += QLatin1Char('\r') + OndeCadastrar(QString::fromLatin1(c.entrada), c.feminino);
        }
    return conferido;
}

// Finds the entry of the clicked button, turns it into a lookup, opens it and stops at that first
// match. Entries with neither a query nor a ready declaration are passed over, so their buttons do
// nothing. Without the data module or the main window the click is ignored.
void TelaPrecos::AbreBuscaPreco(const QPushButton* botao)
{
    if (!DmQuiroval || !Frm_principal)
        return;
    for (const BuscaPreco& c : BuscasPrecos()) {
        if (c.botao != botao || (!c.consulta && !c.declarada))
            continue;
        BuscaTelaCampo b;
        // A ready declaration replaces all the fields filled in the other branch; the inclusion
        // entry, the inclusion form and the label's treatment below apply to both.
        if (c.declarada) {
            b = c.declarada();
        } else {
            b.consulta = c.consulta;
            b.sql = QString::fromLatin1(c.sql);
            b.tabela = QString::fromLatin1(c.tabela);
            b.condicao = QString::fromLatin1(c.condicao);
            b.ordem = QString::fromLatin1(c.ordem);
            for (const ColunaPreco& coluna : c.colunas)
                b.colunas.append(ColunaBusca{QString::fromLatin1(coluna.campo), QString::fromUtf8(coluna.titulo), coluna.largura});
            b.chave = QString::fromLatin1(c.chave);
            b.descricao = QString::fromLatin1(c.descricao);
            b.titulo = QString::fromUtf8(c.titulo);
            b.nomeTabela = QString::fromLatin1(c.nomeTabela);
            b.tituloPesquisa = QString::fromUtf8(c.pesquisa);
        }
        b.entradaInclusao = QString::fromLatin1(c.entrada);
        // The inclusion form is made anew for each click and before the lookup opens. Without a
        // maker a null pointer is passed on.
        QDialog* inclusao = c.inclusao ? c.inclusao() : nullptr;
        if (inclusao)
            inclusao->setWindowTitle(QString::fromUtf8(c.captionInclusao));
        // The label is shown or cleared before the lookup opens; an entry with neither choice
        // leaves it alone.
        if (c.antes == BuscaPreco::Rotulo::Mostra)
            c.rotulo->show();
        else if (c.antes == BuscaPreco::Rotulo::Limpa)
            c.rotulo->clear();
        AbreBusca(b, c.edit, c.rotulo, inclusao);
        return;
    }
}

// ------------------------------------------------------------------ the two price forms

void TelaPrecos::CalculaPrecoMargem()
{
    MostraPrecoMargem(Edt_Custo, Edt_CustoInt, Edt_Percentual, LblTotal);
}

// Each description in the list refers to the form's own button pointer, which is set here although
// the description is const. The list order is the order on the bar, and the stretch added last
// keeps the buttons at the left.
void TelaPrecos::MontaBarraBotoes(QWidget* janela, int largura, std::initializer_list<BotaoBarraPrecos> botoes)
{
    PnlBotoes = new QFrame(janela);
    PnlBotoes->setObjectName(QStringLiteral("PnlBotoes"));
    PnlBotoes->setFixedHeight(40);
    auto* barra = new QHBoxLayout(PnlBotoes);
    barra->setContentsMargins(4, 4, 4, 4);
    QList<TBotaoPainel*> todos;
    for (const BotaoBarraPrecos& b : botoes) {
        b.botao = new TBotaoPainel(b.texto, PnlBotoes);
        b.botao->setObjectName(QString::fromLatin1(b.nome));
        b.botao->setFixedSize(largura, 30);
        barra->addWidget(b.botao);
        todos << b.botao;
    }
    barra->addStretch(1);
    // Created after the loop because it receives the complete list of buttons.
    Destaque = new TDestaqueBotoes(PnlBotoes, todos);
}

// Needs PageControle to exist. It returns the layout, the group box and the still open grid, so
// that the form can go on adding its own controls after the common ones. The optional hook places
// a form's extra fields between the collection and the unit.
TelaPrecos::PaginaProduto TelaPrecos::MontaPaginaProduto(const ModeloPaginaProduto& modelo)
{
    TsProduto = CriaPaginaProduto(PageControle, "TsProduto", QStringLiteral("   Produto   "));
    auto* h = new QHBoxLayout(TsProduto);
    auto* dados = new QGroupBox(QStringLiteral("Dados do produto"), TsProduto);
    h->addWidget(dados, 1);
    QWidget* p = dados;
    TGradeTela g(p, 2, 3, 60);
    const bool m = modelo.maiusculas;
    Edt_codigo = CriaEditPreco(p, "Edt_codigo", modelo.tamanhoCodigo, m);
    // The code is shown but cannot be typed on this page.
    Edt_codigo->setEnabled(false);
    g.campo(QString::fromUtf8("Código"), Edt_codigo);
    Edt_Desc = CriaEditPreco(p, "Edt_Desc", 58, m);
    g.campo(QString::fromUtf8("Descrição"), Edt_Desc);
    g.quebra();
    CriaCodigoPreco(g, p, {"Fornecedor", Edt_CdFrn, "Edt_CdFrn", kDigitosCodigoFornecedor, false, BtnFornec, "BtnFornec", LblFantasia,
                           "LblFantasia"});
    Edt_Ref = CriaEditPreco(p, "Edt_Ref", 25, m);
    g.campo(QString::fromUtf8(modelo.rotuloReferencia), Edt_Ref);
    CriaCodigoPreco(g, p, {"Grupo", Edt_Grupo, "Edt_Grupo", 3, m, BtnGrupo, "BtnGrupo", LblDescGrupo, "LblDescGrupo"});
    CriaCodigoPreco(g, p, {"Sub-Grupo", Edt_SGrupo, "Edt_SGrupo", 3, m, BtnSGrupo, "BtnSGrupo", LblDescSubGrupo, "LblDescSubGrupo"});
    CriaCodigoPreco(g, p, {"Coleção", Edt_Linha, "Edt_Linha", 3, m, BtnLinha, "BtnLinha", LblLinha, "LblLinha"});
    if (modelo.aposColecao)
        modelo.aposColecao(g, p);
    CriaCodigoPreco(g, p, {"Unidade", Edt_Unidade, "Edt_Unidade", 3, false, BtnUnidade, "BtnUnidade", LblDescUnd, "LblDescUnd"});
    CriaCodigoPreco(g, p, {"Alíquota Icms (%) - Pdv Fiscal", Edt_Aliq, "Edt_Aliq", 3, m, BtnProduto, "BtnProduto", LblAliq, "LblAliq"});
    return {h, dados, g};
}

// Call it after the pages are complete: it connects the buttons, treats the edits in valores_ and
// installs the event filter on the controls that exist at this moment. One created later gets none
// of this by itself.
void TelaPrecos::PreparaEdicao(QWidget* janela)
{
    if (DmQuiroval)
        for (const BuscaPreco& b : BuscasPrecos()) {
            QPushButton* botao = b.botao;
            // The button pointer is captured by value because the loop variable is gone when the
            // click comes; the click then searches the entries again. Using the window as context
            // ends the connection when the window is destroyed.
            QObject::connect(botao, &QPushButton::clicked, janela, [this, botao] { AbreBuscaPreco(botao); });
        }
    // The tab widget also signals page changes while the form is being built. The flag holds
    // TsOutrosShow back until the form has been shown.
    QObject::connect(PageControle, &QTabWidget::currentChanged, janela, [this](int) {
        if (mostrado_ && PageControle->currentWidget() == TsOutros)
            TsOutrosShow();
    });
    for (QLineEdit* e : valores_) {
        AceitaSoNumeros(e, true);
        e->setAlignment(Qt::AlignRight);
    }
    // The description's length is the store's choice.
    protegido([this] {
        // A parameter of "0" limits the description to 27 characters; other values give the 58 the
        // page was built with.
        const QString tamanho =
            LeParametrosLoja(DmQuiroval->IBTransactionQuiroval, Frm_principal->CodigoEmpresa()).tamDescrProduto;
        Edt_Desc->setMaxLength(tamanho == QLatin1String("0") ? 27 : 58);
    });
    // The window itself is the filter, so the keys and focus changes of its edits and combos pass
    // through its event filter first.
    for (QLineEdit* e : janela->findChildren<QLineEdit*>())
        e->installEventFilter(janela);
    for (QComboBox* c : janela->findChildren<QComboBox*>())
        c->installEventFilter(janela);
}

// Checks just the codes of the page in view: the account plan on the prices page, otherwise the
// rate and then the list from CodigosPrecos. False means a code was refused, and the caller should
// not go on to save or change page.
bool TelaPrecos::ConfereCodigosPrecos()
{
    Database& db = DmQuiroval->DbQuiroval;
    const auto recusa = [](const CodigoConferido& c, const QString&) {
        // A hidden edit, or one of a page not in view or disabled, cannot take the focus.
        if (c.edit->isVisible() && c.edit->isEnabled() && c.edit->window()->isVisible())
            c.edit->setFocus();
    };
    if (PageControle->currentWidget() == TsOutros)
        return ConferePlanoPrecos(Edt_PlanoDeContas, LblPlano, db, recusa);
    if (!ConfereAliquotaPdv(Edt_Aliq, LblAliq, db)) {
        // The rate has its own check, so a bare CodigoConferido with just the edit is made to
        // reuse the focus rule in `recusa`.
        CodigoConferido aliquota;
        aliquota.edit = Edt_Aliq;
        recusa(aliquota, QString());
        return false;
    }
    return ConfereCodigos(CodigosPrecos(), db, [&](const CodigoConferido& c, const QString& motivo) {
        // The operation code is emptied only when it was refused as not registered; for another
        // reason the typed text stays.
        if (c.edit == Edt_CfOp && motivo == c.mensagem)
            Edt_CfOp->clear();
        recusa(c, motivo);
    });
}

// The list order is the order in which the codes are handed to the check, with a form's own codes
// inserted after the subgroup and after the supplier. The operation code joins only when filled
// in; asking for it also clears its label when it is empty, although this method is const.
QList<CodigoConferido> TelaPrecos::CodigosPrecos() const
{
    QList<CodigoConferido> codigos = {ConferenciaProduto(CodigoProduto::Grupo, Edt_Grupo, LblDescGrupo),
                                      ConferenciaProduto(CodigoProduto::SubGrupo, Edt_SGrupo, LblDescSubGrupo)};
    codigos << CodigosAposSubGrupo() << ConferenciaProduto(CodigoProduto::Linha, Edt_Linha, LblLinha)
            << ConferenciaProduto(CodigoProduto::Unidade, Edt_Unidade, LblDescUnd)
            << ConferenciaProduto(CodigoProduto::Fornecedor, Edt_CdFrn, LblFantasia) << CodigosAposFornecedor()
            << ConferenciaProduto(CodigoProduto::Classificacao, Edt_classificacao, LblClassificacao);
    if (const std::optional<CodigoConferido> cfop = CfopConferido(Edt_CfOp, LblOperacao))
        codigos << *cfop;
    return codigos;
}

// Tells whether SaiDoValor has a format for the edit. The index and the tax amounts are tested
// apart because they are not in formatados_ but are still handled on exit.
bool TelaPrecos::Formatado(const QLineEdit* edit) const
{
    if (edit == Edt_indice || impostos_.contains(edit))
        return true;
    for (const auto& par : formatados_)
        if (par.first == edit)
            return true;
    return false;
}

// Runs when the focus leaves a numeric edit: repaints it, then formats it with the decimals
// registered for it. Tax amounts take their own path with two decimals.
void TelaPrecos::SaiDoValor(QLineEdit* edit)
{
    PintaCaixa(edit, QStringLiteral("S"));
    if (impostos_.contains(edit)) {
        // An emptied tax amount stays empty: the save stores null for it.
        FormataValorPreco(edit, 2, ValorVazio::Vazio);
        return;
    }
    // The index shares the exit of price 1: leaving it formats price 1.
    QLineEdit* alvo = edit == Edt_indice ? Edt_Preco[0] : edit;
    // Two decimals unless the list says otherwise; the cost is listed with four, so "12,5" becomes
    // "12,5000" there.
    int casas = 2;
    for (const auto& [e, c] : formatados_)
        if (e == alvo)
            casas = c;
    // After an unreadable number the margin price is not computed, and the label keeps the last
    // price.
    if (!FormataValorPreco(alvo, casas))
        return;
    // Only leaving the percentage updates the margin price, and only with a cost present; leaving
    // the cost does not.
    if (edit == Edt_Percentual && !Edt_Custo->text().trimmed().isEmpty() && !Edt_Percentual->text().trimmed().isEmpty())
        CalculaPrecoMargem();
}

// Meant to be called from the window's event filter: true means the key was used up, false lets it
// go on to the control. F2 on one of the help edits opens the help text and is tested first, so
// there it never reaches the saving set up below.
bool TelaPrecos::TeclaPrecos(QWidget* janela, QObject* alvo, const QEvent* event, const TeclasTela& movimento,
                             const QObject* outraAjuda)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* tecla = static_cast<const QKeyEvent*>(event);
    // The extra help edit is optional; the null test keeps a missing one from matching.
    const bool ajuda = alvo == Edt_Custo || alvo == Edt_VlrIcmsSt || alvo == Edt_CustoSubst || (outraAjuda && alvo == outraAjuda);
    if (ajuda && tecla->key() == Qt::Key_F2) {
        MostraAjudaPrecos(janela);
        return true;
    }
    // Keys of the numeric keypad carry KeypadModifier, so it is let through with the unmodified
    // keys. Combinations with Shift, Ctrl or Alt stay with the control.
    if (tecla->modifiers() != Qt::NoModifier && tecla->modifiers() != Qt::KeypadModifier)
        return false;
    // Works on a copy, as the actions are changed for this key alone: a combo box loses the step
    // back to the previous control.
    TeclasTela teclas = movimento;
    if (qobject_cast<QComboBox*>(alvo))
        teclas.anterior = {};
    // Saving goes ahead only if DescricoesF2 returns true first.
    teclas.salva = [this] {
        if (DescricoesF2())
            Btn_SalvarClick();
    };
    // The exit action is emptied, so TeclaDeEntrada gets none from here, whatever the caller
    // supplied.
    teclas.sai = {};
    return TeclaDeEntrada(alvo, tecla, teclas);
}

// Describes the supplier lookup with a ready declaration, so the SQL fields stay unset and
// AbreBuscaPreco does not read them. The two functions run at the click, not here: one creates the
// inclusion form and keeps it in its global, the other builds the lookup.
BuscaPreco TelaPrecos::BuscaFornecedor() const
{
    return {.botao = BtnFornec, .edit = Edt_CdFrn, .rotulo = LblFantasia, .entrada = "Fornecedores",
            .inclusao = [] { return Frm_DetalhesFornec = new TFrm_DetalhesFornec; }, .captionInclusao = "Inclusão de Fornecedor",
            .antes = BuscaPreco::Rotulo::Limpa, .declarada = [] {
                BuscaTelaCampo b = BuscaFornecedoresDocumento(SelecaoFornec::Fornecedores, ColunasBuscaFornec::Documentos);
                b.ordem.clear();   // as the suppliers are stored
                return b;
            }};
}

// Copies a product row into the edits and then derives the two price labels from what the edits
// show. The row must contain the columns named here, and the numbers use the same decimals as the
// exit formatting.
void TelaPrecos::MostraColunasPreco(Query& linha)
{
    const auto texto = [&](const char* c) { return linha.fieldByName(QString::fromLatin1(c)).asString(); };
    const auto numero = [&](const char* c, int casas) { return NumeroPreco(linha.fieldByName(QString::fromLatin1(c)), casas); };
    // Shows only the date part, and nothing for an empty or invalid moment.
    const auto momento = [&](const char* c) {
        const QDateTime dt = linha.fieldByName(QString::fromLatin1(c)).asDateTime();
        return dt.isValid() ? br::date(dt.date()) : QString();
    };
    RgTipoProduto.DefineItemIndex(0);
    // The defaults differ: for VENDASN and MAT_CONSIGNADO only "S" selects the first option, so an
    // empty column gives the second, while for INCIDECUSTO only "N" selects the second, so an
    // empty column gives the first.
    RgVende.DefineItemIndex(texto("VENDASN") == QLatin1String("S") ? 0 : 1);
    RgConsig.DefineItemIndex(texto("MAT_CONSIGNADO") == QLatin1String("S") ? 0 : 1);
    RgIncideCusto.DefineItemIndex(texto("INCIDECUSTO") == QLatin1String("N") ? 1 : 0);
    Edt_CdFrn->setText(texto("CDFRN"));
    Edt_Ref->setText(texto("CDMRCFRN"));
    Edt_Grupo->setText(texto("CDGRUPO"));
    Edt_SGrupo->setText(texto("CDSGRUP"));
    Edt_Linha->setText(texto("CDLINHA"));
    Edt_Unidade->setText(texto("CDUND"));
    Edt_Aliq->setText(texto("CDALIQUOTA"));
    Edt_Reduzido->setText(texto("CDMRCREDUZIDO"));
    Edt_indice->setText(numero("INDICE", 4));
    Edt_Transf->setText(texto("CDMRC1"));
    LblCadastro->setText(momento("DATACAD"));
    LblAt->setText(momento("DATAUA"));
    Edt_Custo->setText(numero("CUSTO", 4));
    Edt_CustoInt->setText(numero("CUSTOINT", 3));
    for (int i = 0; i < 15; ++i)
        Edt_Preco[size_t(i)]->setText(NumeroPreco(linha.fieldByName(QStringLiteral("PRVENDA%1").arg(i + 1)), 2));
    Edt_desconto->setText(numero("DESCONTO", 2));
    lblcustomedio->setText(numero("CUSTOMED", 4));
    Edt_PesoBruto->setText(numero("PESOB", 2));
    Edt_PesoLiq->setText(numero("PESOLIQ", 2));
    Edt_Comissao->setText(numero("COMISSAOPRODVENDA", 2));
    Edt_PlanoDeContas->setText(FormataPlano(texto("CDPLAN")));
    Edt_ValorIpi->setText(numero("VALORIPI", 2));
    Edt_PercIpi->setText(numero("IPICOMPRA", 2));
    Edt_Ministerio->setText(texto("MINISTERIO"));
    Edt_classificacao->setText(texto("CLASFISC"));
    Edt_SitTributaria->setText(texto("SITTRIBUTARIA"));
    Edt_Percentual->setText(numero("PERCVENDA", 2));
    // Both calls read the texts of the cost, fixed cost and percentage, so they come after those
    // are filled. The difference goes last because with price 1 empty it copies LblTotal, which
    // the first call writes.
    CalculaPrecoMargem();
    MostraDiferencaPreco1(Edt_Custo, Edt_CustoInt, Edt_Percentual, Edt_Preco[0], LblTotal, LblDif);
}

// Sets the eight tax combos by code and fills the amounts and codes from the tax row. The column
// beside each combo must be the one it was created with.
void TelaPrecos::MostraImpostoPreco(Query& imposto)
{
    const auto texto = [&](const char* c) { return imposto.fieldByName(QString::fromLatin1(c)).asString(); };
    for (const auto& [c, coluna] : {std::pair{CbxTipoSubst, "TIPOSUBST"}, std::pair{CbxOrigemMerc, "ORIGMERC"},
                                    std::pair{CbxEspecie, "ESPECIETRIB"}, std::pair{CbxCofins, "ESPECIECOFINS"},
                                    std::pair{CbxPis, "TIPOPIS"}, std::pair{cbXmodicms, "ICMSMOD"},
                                    std::pair{CbxTribIpi, "TRIBIPI"}, std::pair{CbxClasIpi, "CLASSIPI"}})
        DefineComboImposto(c, texto(coluna));
    Edt_Ipi->setText(NumeroPreco(imposto.fieldByName(QStringLiteral("IPI")), 2));
    Edt_VlrIcmsSt->setText(NumeroPreco(imposto.fieldByName(QStringLiteral("VLRICMSST")), 2));
    Edt_CustoSubst->setText(NumeroPreco(imposto.fieldByName(QStringLiteral("CUSTOSUBST")), 2));
    Edt_CodBarras->setText(texto("CODBARRAS"));
    Edt_Ncm->setText(texto("NCM"));
    // Any text in the column checks the box, whatever it says; only an empty column leaves it
    // unchecked.
    ChkConfins->setChecked(!texto("CONFINS").isEmpty());
    ChkPis->setChecked(!texto("PIS").isEmpty());
}
