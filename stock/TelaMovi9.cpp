/*
 * Builds the stock browser that lists the current store's products with their period counters and
 * shows the photo of the current row under the grid. The constructor fills in the settings and
 * columns the shared browser class works from and adds two photo widgets. Loading the list and
 * moving to another row both end in MostraFoto, which finds the picture's path by product code.
 * The opener creates the window, chooses the product type and shows it modally.
 */
#include "stock/TelaMovi9.h"

#include "core/DTMQUIROVAL.h"
#include "core/Fotos.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/Marca.h"
#include "core/TelaPar.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QLabel>


TFrm_DetalhesMovimento9* Frm_DetalhesMovimento9 = nullptr;

// ------------------------------------------------------------------ TFrm_DetalhesMovimento9

TFrm_DetalhesMovimento9::TFrm_DetalhesMovimento9(QWidget* parent) : TNavegadorEstoque(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesMovimento9"));
    LimiteLinhas = 0;
    CorPromocao = false;
    GridTop = 124;
    GridAltura = 183;
    // The left joins keep products that have no supplier or no tax row within reach of the column
    // search.
    TabelasPesquisa = QStringLiteral("MERLOJ JOIN MERCAD ON MERCAD.CDMRC = MERLOJ.CDMRC "
                                     "LEFT JOIN FORNEC ON FORNEC.CDFRN = MERCAD.CDFRN "
                                     "LEFT JOIN IMPOSTOMERC ON IMPOSTOMERC.CDMRC = MERCAD.CDMRC");
    Colunas = {{QStringLiteral("CDMRC"), QStringLiteral("Código")},
               {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição")},
               {QStringLiteral("SDATEST"), QStringLiteral("Estoque")},
               {QStringLiteral("disp1"), QStringLiteral("Disponível")},
               {QStringLiteral("PEDCLIE"), QStringLiteral("Ped.cliente ")},
               {QStringLiteral("PEDFORN"), QStringLiteral("Ped. compra")},
               {QStringLiteral("CDMRCFRN"), QStringLiteral("Ref.Fornecedor")},
               {QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Fornecedor")},
               {QStringLiteral("CMPPER"), QStringLiteral("Compras")},
               {QStringLiteral("VNDPER"), QStringLiteral("Vendas")},
               {QStringLiteral("DEVPER"), QStringLiteral("Dev.vendas")},
               {QStringLiteral("DEVFOR"), QStringLiteral("Dev.compras")},
               {QStringLiteral("QTFABRIC"), QStringLiteral("Fabricação")},
               {QStringLiteral("DTINPER"), QStringLiteral("Dt.Início")},
               {QStringLiteral("DTULVND"), QStringLiteral("Dt.ult.venda")},
               {QStringLiteral("ESTMAX"), QStringLiteral("Est. máximo")},
               {QStringLiteral("ESTMIN"), QStringLiteral("Est. mínimo")},
               {QStringLiteral("CDSET"), QStringLiteral("Setor")}};

    ImgFoto = new QLabel(this);
    ImgFoto->setObjectName(QStringLiteral("ImgFoto"));
    ImgFoto->setGeometry(1, 312, 380, 276);
    ImgFoto->setFrameShape(QFrame::Box);
    ImgFoto->setAlignment(Qt::AlignCenter);
    LblSemFoto = new QLabel(QStringLiteral("Este produto não tem foto"), this);
    LblSemFoto->setObjectName(QStringLiteral("LblSemFoto"));
    LblSemFoto->setGeometry(100, 440, 260, 20);
    // Moving the cursor changes the photo; with the window as context, the connection ends when
    // the window is destroyed.
    connect(Qr_Lista, &DataSet::currentChanged, this, [this] { MostraFoto(); });
}

TFrm_DetalhesMovimento9::~TFrm_DetalhesMovimento9()
{
    if (Frm_DetalhesMovimento9 == this)
        Frm_DetalhesMovimento9 = nullptr;
}

// The product code is the cache key, so neighbouring rows of one product cost a single query. An
// empty code skips the early return, so that an empty list clears the picture left by the last
// product.
void TFrm_DetalhesMovimento9::MostraFoto()
{
    const QString produto = ProdutoAtual().produto;
    if (produto == produtoDaFoto_ && !produto.isEmpty())
        return;
    // Remembered before the query runs: a read that fails is not repeated until the cursor reaches
    // another product.
    produtoDaFoto_ = produto;
    QString caminho;
    if (!produto.isEmpty())
        protegido([&] {
            Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
            q.setSql(QStringLiteral("select CAMINHOFOTO from FOTOSPRODUTOS where CDMRC = :CDMRC"));
            q.setParam(QStringLiteral("CDMRC"), produto);
            q.open();
            if (!q.eof())
                caminho = q.fieldByName(QStringLiteral("CAMINHOFOTO")).asString();
        });
    // A path that names no readable picture is the same as no photo: the list stays as it was.
    const QImage foto = LeFoto(caminho);
    if (foto.isNull()) {
        ImgFoto->clear();
        LblSemFoto->show();
        return;
    }
    // The picture is fitted inside the label without distortion: one of 800 by 400 becomes 380 by
    // 190 in the 380 by 276 area.
    ImgFoto->setPixmap(QPixmap::fromImage(foto).scaled(ImgFoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    LblSemFoto->hide();
}

void AbreDetalhesMovimento9()
{
    auto* janela = new TFrm_DetalhesMovimento9;
    Frm_DetalhesMovimento9 = janela;
    janela->setWindowTitle(QStringLiteral("Movimento de estoque da empresa ")
                           + (Frm_principal && Frm_principal->ComboEmpresa ? Frm_principal->ComboEmpresa->currentText() : QString()));
    janela->RgSituacao->setItemIndex(3);
    janela->DefineTituloBarraEstoque(QStringLiteral("Movimentação de estoque "));
    ui::modal(janela);
}
