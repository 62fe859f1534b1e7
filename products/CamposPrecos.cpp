#include "products/CamposPrecos.h"

#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "core/UntAjuda.h"
#include "platform/BrLocale.h"
#include "platform/Dialogs.h"
#include "products/Mercad.h"
#include "products/RegrasPrecos.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

QComboBox* CriaComboImposto(QWidget* pai, const char* nome, const char* coluna)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItems(ListaCodigosImpostoPreco(QString::fromLatin1(coluna)).itens);
    c->setProperty("colunaImposto", QString::fromLatin1(coluna));
    c->setCurrentIndex(-1);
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
