#include "products/EscolhaLocal.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "sales/Unt_DetalhesCabVendas.h"
#include "core/CurencyEdit.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QVector>

TFrm_EscolhaLocal* Frm_EscolhaLocal = nullptr;

TFrm_EscolhaLocal::TFrm_EscolhaLocal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_EscolhaLocal"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    new TGuardaJanela(this);
    resize(450, 330);

    LblTitulo = new QLabel(this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    LblTitulo->setAlignment(Qt::AlignCenter);
    LblTitulo->setWordWrap(true);
    LblTitulo->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    LblTitulo->setGeometry(8, 6, 434, 36);

    ChkLojas = new QListWidget(this);
    ChkLojas->setObjectName(QStringLiteral("ChkLojas"));
    ChkLojas->setGeometry(8, 46, 434, 226);

    TFrame21 = new TFrame2(this);
    TFrame21->setObjectName(QStringLiteral("TFrame21"));
    TFrame21->Btn_Salvar->setText(QStringLiteral("Ok"));
    TFrame21->setGeometry(0, 280, 450, 49);
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, &TFrm_EscolhaLocal::TFrame21Btn_SalvarClick);
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, &TFrm_EscolhaLocal::TFrame21_SairGrpClick);
}

TFrm_EscolhaLocal::~TFrm_EscolhaLocal()
{
    if (Frm_EscolhaLocal == this)
        Frm_EscolhaLocal = nullptr;
}

bool TFrm_EscolhaLocal::ContextoDeLojas(const QString& contexto)
{
    return contexto == QLatin1String("Tabelas") || contexto == QLatin1String("RecebimentodeNotasFiscaisDeCompras") ||
           contexto == QLatin1String("Pedidosfornecedores");
}

void TFrm_EscolhaLocal::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    FormShow();
}

void TFrm_EscolhaLocal::FormShow()
{
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    confirmado_ = false;
    ChkLojas->clear();
    if (Frm_principal && ContextoDeLojas(Frm_principal->ContextoMenu))
        protegido([&] { ListaLojas(); });
    else if (Frm_principal && Frm_principal->ContextoMenu == QLatin1String("Vendas"))
        protegido([&] { ListaPedidosVenda(); });
    else if (Frm_principal && Frm_principal->ContextoMenu == QLatin1String("Pedidos"))
        protegido([&] { ListaPedidosMontagem(); });
    else if (Frm_principal && Frm_principal->ContextoMenu == QLatin1String("Ordem"))
        protegido([&] { ListaGruposOrdem(); });
}

void TFrm_EscolhaLocal::ListaPedidosVenda()
{
    // The sale header has opened the client's pending orders of the store; the list follows them.
    Query* pedidos = DmQuiroval ? DmQuiroval->Qr_CabPedVendas : nullptr;
    if (pedidos && pedidos->active())
        for (pedidos->first(); !pedidos->eof(); pedidos->next()) {
            auto* item = new QListWidgetItem(
                CompletaStr(pedidos->fieldByName(QStringLiteral("NPEDIDO")).asString(), QStringLiteral(" "),
                            QStringLiteral("A"), 11)
                    + QLatin1Char(' ') + pedidos->fieldByName(QStringLiteral("NOME")).asString(),
                ChkLojas);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    TFrame21->Btn_Salvar->setEnabled(ChkLojas->count() > 0);
    LblTitulo->setText(QStringLiteral("Escolha os pedidos para a venda"));
}

namespace {

struct ItemEscolhaVenda {
    QString produto, cor, oc;
    double pedida = 0, quantidade = 0, preco = 0, desconto = 0;
};

} // namespace

void TFrm_EscolhaLocal::TrazPedidosParaVenda()
{
    TFrm_DetalhesCabVendas* venda = Frm_DetalhesCabVendas;
    if (!venda || !DmQuiroval || !Frm_principal)
        return;
    Database& db = DmQuiroval->DbQuiroval;
    const QString loja = Frm_principal->CodigoEmpresa();
    MemTable& produtos = *venda->ClientDataSetProdutos;
    double numerosDeSerie = 0;
    int proximo = 1;
    qint64 descontoCentavos = 0;
    QStringList escolhidos;
    for (int i = 0; i < ChkLojas->count(); ++i) {
        if (ChkLojas->item(i)->checkState() != Qt::Checked)
            continue;
        const int pedido = ChkLojas->item(i)->text().left(11).trimmed().toInt();
        Query cab(db, DmQuiroval->IBTransactionQuiroval);
        cab.setSql(QStringLiteral("select NUMEROSERIE, DESCONTO from CABPEDVENDAS where NPEDIDO = :NPEDIDO"));
        cab.setParam(QStringLiteral("NPEDIDO"), pedido);
        cab.open();
        const bool comSerie = !cab.eof() && cab.fieldByName(QStringLiteral("NUMEROSERIE")).asString() == QLatin1String("S");
        const qint64 desconto =
            cab.eof() ? 0 : dbvalue::toDecimal(cab.fieldByName(QStringLiteral("DESCONTO")).value(), 2).units();

        // Only what is still to serve: an over-served item would come in negative and the posting
        // would take it back into stock.
        Query itens(db, DmQuiroval->IBTransactionQuiroval);
        itens.setSql(QStringLiteral("select CDMRC, COR, QTPEDIDA, QTATEND, PRUNIT, DESCONTO, OC from MERCPEDVENDAS "
                                    "where NPEDIDO = :NPEDIDO and QTPEDIDA - coalesce(QTATEND, 0) > 0"));
        itens.setParam(QStringLiteral("NPEDIDO"), pedido);
        QVector<ItemEscolhaVenda> doPedido;
        bool passou = false;
        for (itens.open(); !itens.eof(); itens.next()) {
            ItemEscolhaVenda it;
            it.produto = itens.fieldByName(QStringLiteral("CDMRC")).asString();
            it.cor = itens.fieldByName(QStringLiteral("COR")).asString();
            it.oc = itens.fieldByName(QStringLiteral("OC")).asString();
            it.pedida = itens.fieldByName(QStringLiteral("QTPEDIDA")).asFloat();
            it.quantidade = it.pedida - itens.fieldByName(QStringLiteral("QTATEND")).asFloat();
            it.preco = itens.fieldByName(QStringLiteral("PRUNIT")).asFloat();
            it.desconto = itens.fieldByName(QStringLiteral("DESCONTO")).asFloat();
            if (comSerie) {
                numerosDeSerie += it.pedida;
                if (numerosDeSerie > MaximoNumerosDeSerie) {
                    passou = true;
                    break;
                }
            }
            doPedido.append(it);
        }
        if (passou) {
            // The message says this order on was not brought in: none of it is, rows, discount or number.
            AvisoUsuario(QStringLiteral("ATENÇÃO: numero de produtos passou a quantidade máxima para a nota, em função "
                                        "dos numeros de seríe. Portando os pedidos a PARTIR do pedido ")
                             + QString::number(pedido)
                             + QStringLiteral(", não foram colocados para esta venda. O(S) PEDIDOS(S) ANTERIOR(ES) FORAM."),
                         QStringLiteral("OK"), QStringLiteral("I"));
            break;
        }
        for (const ItemEscolhaVenda& it : doPedido) {
            const double disponivel = venda->PegaEstoque(it.produto, it.cor);
            const QString descricao = DmQuiroval->BuscaMercVendas(it.produto);
            produtos.append();
            produtos.fieldByName(QStringLiteral("ITEM")) = proximo++;
            produtos.fieldByName(QStringLiteral("DESCRMERC")) = descricao;
            produtos.fieldByName(QStringLiteral("CDLOJA")) = loja;
            produtos.fieldByName(QStringLiteral("NBOLETO")) = 0;
            produtos.fieldByName(QStringLiteral("OC")) = it.oc;
            produtos.fieldByName(QStringLiteral("cdmrc")) = it.produto;
            produtos.fieldByName(QStringLiteral("Cor")) = it.cor;
            produtos.fieldByName(QStringLiteral("NPEDIDO")) = pedido;
            produtos.fieldByName(QStringLiteral("QUANTIDADE")) = it.quantidade;
            produtos.fieldByName(QStringLiteral("PRUNIT")) = it.preco;
            produtos.fieldByName(QStringLiteral("DESCONTO")) = it.desconto;
            produtos.fieldByName(QStringLiteral("TBOLETO")) = QStringLiteral("V");
            produtos.fieldByName(QStringLiteral("TIPOOPER")) = QStringLiteral("V");
            produtos.fieldByName(QStringLiteral("Disponivel")) = disponivel;
            produtos.post();
        }
        escolhidos << QString::number(pedido);
        descontoCentavos += desconto;
    }
    venda->Edt_Desconto->setValue(Decimal(descontoCentavos, 2).toDouble());
    venda->LblPedidos->setText(escolhidos.join(QLatin1Char(',')));
    Frm_principal->GravaBanco();
}

QList<LojaDeProduto> LojasDeProduto(bool* marcadas)
{
    Database& db = DmQuiroval->DbQuiroval;
    if (marcadas)
        *marcadas = BuscaCampo(QStringLiteral("MARCAEMPRESAS"), QStringLiteral("CDLOJA"), QStringLiteral("PARAMETROS"), db,
                               Frm_principal->CodigoEmpresa()) == QLatin1String("S");
    QList<LojaDeProduto> lojas;
    Query q(db, DmQuiroval->IBTransactionQuiroval);
    q.setSql(QStringLiteral("Select * From loja where tloja='P' and TipoLoja<>'3' order by cdloja"));
    for (q.open(); !q.eof(); q.next())
        lojas.append({q.fieldByName(QStringLiteral("CDLOJA")).asString(), q.fieldByName(QStringLiteral("RAZAO")).asString()});
    return lojas;
}

void TFrm_EscolhaLocal::ListaLojas()
{
    LblTitulo->setText(QStringLiteral("Assinale as empresas que irão trabalhar com este Produto."));
    if (!DmQuiroval)
        return;
    bool todas = false;
    for (const LojaDeProduto& loja : LojasDeProduto(&todas)) {
        auto* item = new QListWidgetItem(loja.codigo + QStringLiteral("    ") + loja.razao, ChkLojas);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(todas ? Qt::Checked : Qt::Unchecked);
    }
}

void TFrm_EscolhaLocal::TFrame21Btn_SalvarClick()
{
    if (Frm_principal && Frm_principal->ContextoMenu == QLatin1String("Vendas")) {
        bool trouxe = false;
        // A failed read keeps the window open; what came in before stays in the header.
        protegido([&] {
            TrazPedidosParaVenda();
            trouxe = true;
        });
        if (!trouxe)
            return;
    }
    if (Frm_principal && Frm_principal->ContextoMenu == QLatin1String("Pedidos") && !CriaOrdemMontagem())
        return;
    if (Frm_principal && Frm_principal->ContextoMenu == QLatin1String("Ordem") && !ImprimeGruposOrdem())
        return;
    confirmado_ = true;
    accept();
}

void TFrm_EscolhaLocal::TFrame21_SairGrpClick()
{
    if (Frm_principal && Frm_principal->ContextoMenu == QLatin1String("Tabelas") &&
        !AvisoUsuario(QStringLiteral("Deseja sair sem gravar este produto nos Empresas ?"), QStringLiteral("SN"),
                      QStringLiteral("P")))
        return;
    confirmado_ = false;
    reject();
}

void TFrm_EscolhaLocal::done(int resultado)
{
    // The sale context leaves the order queries it was given closed.
    if (Frm_principal && Frm_principal->ContextoMenu == QLatin1String("Vendas") && DmQuiroval)
        for (Query* q : {DmQuiroval->Qr_CabPedVendas, DmQuiroval->Qr_Merloj, DmQuiroval->Qr_Local})
            if (q)
                q->close();
    QDialog::done(resultado);
}

void TFrm_EscolhaLocal::keyPressEvent(QKeyEvent* event)
{
    // Esc leaves as Sair does, with its question.
    if (event->key() == Qt::Key_Escape) {
        TFrame21_SairGrpClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

QStringList TFrm_EscolhaLocal::EntradasMarcadas() const
{
    QStringList marcadas;
    for (int i = 0; i < ChkLojas->count(); ++i)
        if (ChkLojas->item(i)->checkState() == Qt::Checked)
            marcadas << ChkLojas->item(i)->text();
    return marcadas;
}

QStringList TFrm_EscolhaLocal::LojasMarcadas() const
{
    QStringList lojas;
    for (const QString& e : EntradasMarcadas())
        lojas << e.left(3).trimmed();
    return lojas;
}
