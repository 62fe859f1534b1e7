#include "products/CamposPrecos.h"

#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "core/UntAjuda.h"
#include "platform/BrLocale.h"
#include "platform/Dialogs.h"
#include "products/Mercad.h"
#include "products/RegrasPrecos.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVariant>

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
    c->setProperty("colunaImposto", QString::fromLatin1(coluna));
    c->setCurrentIndex(-1);
    EncurtaComboImposto(c);
    return c;
}

void DefineComboImposto(QComboBox* combo, const QString& codigo)
{
    const int item = ItemDoCodigoImposto(ListaCodigosImpostoPreco(combo->property("colunaImposto").toString()), codigo);
    if (item >= 0)
        combo->setCurrentIndex(item);
}

QString CodigoComboImposto(const QComboBox* combo)
{
    return CodigoDoItemImposto(ListaCodigosImpostoPreco(combo->property("colunaImposto").toString()), combo->currentIndex());
}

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

void MostraPrecoMargem(const QLineEdit* custo, const QLabel* custoFixo, const QLineEdit* margem, QLabel* total)
{
    const std::optional<double> preco = PrecoPelaMargem(custo->text(), custoFixo->text(), margem->text());
    if (preco)
        total->setText(br::number(*preco, 2));
}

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
    if (SoDigitos(plano->text()).isEmpty()) {
        rotulo->clear();
        return true;
    }
    CodigoConferido c{plano, rotulo, QStringLiteral("DescrPlan"), QStringLiteral("CdPlan"), QStringLiteral("PlanoDeContas"),
                      BuscaCodigo::Texto, QString::fromUtf8("o código do plano de contas não foi encontrado.")};
    c.valor = TiraMascara(plano->displayText(), QStringLiteral("Plano"));
    return ConfereCodigos({c}, db, recusa);
}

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

void MontaPaginaPrecos(CamposPaginaPrecos& c, QTabWidget* abas, const ModeloPaginaPrecos& modelo, ValoresPreco& valores,
                       FormatosPreco& formatados)
{
    c.TsOutros = new QWidget;
    c.TsOutros->setObjectName(QStringLiteral("TsOutros"));
    abas->addTab(c.TsOutros, QStringLiteral("   Preços / Peso"));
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
        c.Edt_PlanoDeContas = CriaMascaraTela(custos, "Edt_PlanoDeContas", "99.99.99.9999");
        c.BtnPlano = CriaBotaoBuscaPreco(custos, "BtnPlano");
        c.LblPlano = CriaRotuloPreco(custos, "LblPlano");
        for (QWidget* w : std::initializer_list<QWidget*>{c.Edt_PlanoDeContas, c.BtnPlano, c.LblPlano})
            w->hide();
        g.fim();
    }
    {
        TGradeTela g(precos, 2);
        for (int i = 0; i < 15; ++i) {
            const QByteArray nome = "Edt_Preco" + QByteArray::number(i + 1);
            QLineEdit* e = c.Edt_Preco[size_t(i)] = CriaEditPreco(precos, nome.constData(), 10);
            g.campo(i == 9 ? QString::fromUtf8(modelo.rotuloPreco10) : QStringLiteral("Preço de venda %1").arg(i + 1), e);
            valores << e;
            formatados << std::pair{e, 2};
        }
        g.fim();
    }
    valores << c.Edt_Custo << c.Edt_Percentual << c.Edt_desconto << c.Edt_PesoBruto << c.Edt_PesoLiq << c.Edt_Comissao;
    formatados << std::pair{c.Edt_Custo, 4} << std::pair{c.Edt_Percentual, 2} << std::pair{c.Edt_PesoBruto, 2}
               << std::pair{c.Edt_PesoLiq, 2} << std::pair{c.Edt_desconto, 2} << std::pair{c.Edt_Comissao, 2};
}

void MontaCombosSituacao(CamposPaginaImpostos& c, TGradeTela& g, QWidget* pagina)
{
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

void MontaCombosIpi(CamposPaginaImpostos& c, TGradeTela& g, QWidget* pagina)
{
    c.CbxTribIpi = CriaComboImposto(pagina, "CbxTribIpi", "TRIBIPI");
    g.campo(QString::fromUtf8("Tributação de IPI"), c.CbxTribIpi);
    c.CbxClasIpi = CriaComboImposto(pagina, "CbxClasIpi", "CLASSIPI");
    g.campo(QString::fromUtf8("Classificação de IPI"), c.CbxClasIpi);
}

void CriaMarcasPisCofins(CamposPaginaImpostos& c, QWidget* pagina)
{
    c.ChkConfins = new QCheckBox(QStringLiteral("Incide COFINS"), pagina);
    c.ChkConfins->setObjectName(QStringLiteral("ChkConfins"));
    c.ChkConfins->hide();
    c.ChkPis = new QCheckBox(QStringLiteral("Incide PIS"), pagina);
    c.ChkPis->setObjectName(QStringLiteral("ChkPis"));
    c.ChkPis->hide();
}

void CriaCodigoPreco(TGradeTela& grade, QWidget* pai, const CodigoPreco& c)
{
    c.edit = CriaEditPreco(pai, c.nomeEdit, c.limite, c.maiusculas);
    c.botao = CriaBotaoBuscaPreco(pai, c.nomeBotao);
    c.descricao = CriaRotuloPreco(pai, c.nomeDescricao);
    grade.codigo(QString::fromUtf8(c.rotulo), c.edit, c.botao, c.descricao);
}
