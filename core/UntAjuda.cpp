/*
 * Shows the program's help as a tree of topics beside a read-only text panel, with a greeting and
 * clock at the foot and a button that opens an e-mail to support. The constructor turns a fixed
 * table of topics into tree items, each carrying its full text, so a click only has to read the
 * item and hand its lines to the panel. A one-second timer rewrites the greeting from a
 * replaceable clock function. The form deletes itself when closed, and its destructor clears the
 * global pointer if that still points to it.
 */
#include "core/UntAjuda.h"

#include "core/MAIN.h"
#include "platform/Links.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

TFrmAjuda* FrmAjuda = nullptr;
// The greeting takes the time from this function rather than from QTime directly, so assigning
// another one makes the clock show a chosen hour. It is shared by every instance of the form and
// must not be left empty, because TimerTimer calls it without a test.
std::function<QTime()> TFrmAjuda::Agora = [] { return QTime::currentTime(); };

namespace {

// Begins in the middle of a sentence: textoDoTopico puts the opening words before it, so the text
// is not to be shown alone.
const char* const kTerceiroPasso =
    "para usar o Tolvar.\n\n"
    "Com as compras, as vendas e as contas lançadas, acompanhe os resultados da empresa pelos relatórios do DGR "
    "(demonstrativo gerencial de resultados) e do fluxo de caixa, e use a formação de preços para revisar os preços de "
    "venda a partir dos custos.\n\n"
    "Sempre dê baixa nas contas a receber e nas contas a pagar informando o plano de contas correto: é dele que saem "
    "os totais dos relatórios financeiros.";

struct TopicoAjuda {
    int nivel;            // 0 a branch of the tree, 1 an entry below the last branch
    const char* titulo;
    // A null pointer is not the same as an empty text: null asks textoDoTopico for the shared
    // third-step text, while empty leaves the panel blank when the entry is clicked.
    const char* texto;    // empty for the group entries
};

// The order is the order on the screen and also defines the tree, since a level 1 entry goes below
// the nearest level 0 entry before it; moving a line can move it to another branch. The titles
// serve as search keys in Topico, and "Sistema" is also compared in textoDoTopico, so renaming
// that branch changes the opening words of its text.
const TopicoAjuda kTopicos[] = {
    {0, "Tolvar",
     "A Orvik System desenvolveu este programa, a fim de que a sua empresa se organize e atinja resultados positivos de "
     "maneira mais rápida.\n\n"
     "O Tolvar Financeiro oferece os cadastros de clientes, fornecedores, produtos e representantes; a composição dos "
     "produtos em vários níveis (matéria prima, produtos intermediários e produtos acabados); o financeiro alimentado "
     "pelas compras e pelas vendas, com o estoque sempre atualizado; a formação de preços e os resultados mensais da "
     "empresa."},
    {0, "Primeiros passos", ""},
    {1, "1º Passo",
     "Primeiro passo a ser feito para começar a usar o Tolvar Financeiro.\n\n"
     "Cadastre primeiro as matérias primas, depois os produtos para venda e em seguida as empresas.\n"
     "Depois cadastre os demais: produtos de consumo, fornecedores, outros fornecedores, representantes e clientes.\n\n"
     "Nessas telas, tecle F2 nos campos para consultar as tabelas ou ver a ajuda da tela."},
    {1, "2º Passo",
     "O segundo passo a ser feito para usar o Tolvar.\n\n"
     "Lance as compras (recebimento de notas fiscais) e as vendas. As compras geram as contas a pagar e atualizam o "
     "estoque; as vendas geram as contas a receber e baixam o estoque.\n\n"
     "Acompanhe as contas a pagar e as contas a receber e dê baixa nelas à medida que forem pagas e recebidas."},
    {1, "3º Passo", nullptr},
    {0, "Sistema", nullptr},
    {1, "Parametros",
     "Nos parâmetros você pode escolher as cores das suas telas e dos campos do sistema. \n\n"
     "Também informa a forma de pagamento e a conta padrão das vendas e das compras, o primeiro e o último número do "
     "bloco de notas fiscais e os dias de compensação dos cheques (da praça e de outras praças)."},
    {1, "Posições da nota",
     "Aqui em posições da nota, você configura a sua nota fiscal.\n\n"
     "A nota tem três partes: o cabeçalho, os itens e o rodapé. Para cada campo informe a altura e a posição à esquerda; "
     "as alturas e as posições são contadas a partir de 0, no canto de cima e à esquerda de cada parte."},
    {0, "Cadastros", ""},
    {1, "Agenda de compromissos",
     "A agenda de compromissos guarda os compromissos de cada dia e hora, com o seu tipo e a sua descrição.\n\n"
     "Consulte-a no começo do dia para não esquecer visitas, entregas e pagamentos."},
    {1, "Agenda de contatos",
     "A agenda de contatos guarda os nomes, telefones e endereços das pessoas e empresas com que você fala, mesmo as que "
     "não são clientes nem fornecedores."},
    {1, "Clientes",
     "O cadastro de clientes guarda os dados de quem compra da sua empresa: nome, documentos, endereço, telefones, "
     "limite de crédito e representante.\n\n"
     "Dele dependem os orçamentos, os pedidos, as vendas, as notas fiscais e as contas a receber."},
    {1, "Contas Correntes / Bancos",
     "Aqui você cadastra as contas correntes da empresa, inclusive o caixa.\n\n"
     "Os recebimentos e pagamentos lançados nas contas alimentam o saldo de cada conta e o fluxo de caixa."},
    {1, "Fornecedores",
     "O cadastro de fornecedores guarda os dados de quem vende mercadorias para a sua empresa.\n\n"
     "Dele dependem os produtos, os pedidos a fornecedores, o recebimento de notas fiscais e as contas a pagar."},
    {1, "Outros fornecedores",
     "Em outros fornecedores você cadastra quem presta serviços ou cobra despesas da empresa (aluguel, energia, "
     "telefone, impostos), para lançar as contas a pagar que não vêm de compras de mercadorias."},
    {1, "Representantes",
     "O cadastro de representantes guarda os vendedores e representantes, com as suas comissões.\n\n"
     "Os orçamentos, pedidos e vendas informam o representante, e os relatórios de comissão são calculados a partir "
     "deles."},
    {1, "Empresas",
     "Aqui você cadastra as empresas do grupo: razão social, documentos, endereço e os percentuais de impostos.\n\n"
     "Todo estoque e todo documento pertence a uma empresa; a empresa de trabalho é escolhida na tela principal."},
    {1, "Produtos para venda",
     "Os produtos para venda são as mercadorias que a empresa vende.\n\n"
     "Cada produto tem o seu estoque e os seus preços em cada empresa, e pode ser composto de matérias primas."},
    {1, "Matéria prima",
     "As matérias primas são os materiais usados na fabricação dos produtos.\n\n"
     "Cadastre-as antes dos produtos para venda, pois a composição dos produtos e o custo deles dependem delas."},
    {1, "Materiais de consumo",
     "Os materiais de consumo são os itens usados pela própria empresa (material de escritório, de limpeza), que não "
     "são vendidos. O cadastro permite controlar o estoque e as compras desses itens."},
    {1, "Usuários",
     "Aqui você cadastra e determina o que cada usuário vai visualizar. O menu principal é montado em cima do que for "
     "definido para cada usuário."},
    {1, "", ""},
    {1, "", ""},
    {0, "Tabelas",
     "As tabelas é onde estão os cadastros de bairros, cidade, estados, plano de contas, códigos de movimentação, formas "
     "de pagamentos, CFOP, grupos, sub grupos e etc.\n\n"
     "O plano de contas tráz 177 planos e ele praticamente atende a qualquer empresa."},
    {0, "Estoque", ""},
    {1, "Posição do estoque",
     "A posição do estoque mostra o saldo de cada produto em cada empresa e cor, com o estoque físico, o pedido de "
     "clientes e o disponível."},
    {1, "Movimentação do estoque",
     "A movimentação do estoque mostra todas as entradas e saídas de um produto (compras, vendas, transferências, "
     "ajustes e devoluções) com as datas e os saldos."},
    {1, "Transferência entre empresas",
     "Esta tela serve para transferir mercadorias de uma empresa do grupo para outra: o estoque sai da empresa de "
     "origem e entra na empresa de destino."},
    {1, "Inventário", "Esta tela serve para fazer contagem de estoque."},
    {0, "Compras", ""},
    {1, "Pedidos a fornecedores",
     "Nos pedidos a fornecedores você registra o que foi encomendado a cada fornecedor, com as quantidades e os preços "
     "combinados."},
    {1, "Recebimento de notas fiscais",
     "No recebimento de notas fiscais você lança as compras: os itens entram no estoque e as parcelas geram as contas a "
     "pagar.\n\n"
     "A nota pode ser ligada aos pedidos a fornecedores, que são dados como atendidos."},
    {1, "Devoluções",
     "Nas devoluções você registra as mercadorias devolvidas ao fornecedor: o estoque é baixado e as contas a pagar são "
     "acertadas."},
    {0, "Vendas", ""},
    {1, "Orçamentos de clientes",
     "Nos orçamentos você registra as propostas feitas aos clientes. Um orçamento pode ser impresso, enviado por e-mail "
     "e depois transformado em pedido."},
    {1, "Pedidos de clientes",
     "Nos pedidos de clientes você registra o que o cliente encomendou. Os pedidos reservam o estoque e são atendidos "
     "pelas vendas."},
    {1, "Ordem de Montagem",
     "A ordem de montagem registra a fabricação de um produto: as matérias primas saem do estoque e o produto montado "
     "entra."},
    {1, "Vendas",
     "Nas vendas você lança o que foi vendido, a partir dos pedidos do cliente. A venda baixa o estoque e gera as contas "
     "a receber."},
    {1, "Emissão / Cancelamento(nota fiscal)",
     "Aqui você emite a nota fiscal de uma venda ou digitada, e cancela uma nota emitida."},
    {1, "Cortesia",
     "A cortesia registra as mercadorias doadas ou dadas como brinde: o estoque é baixado sem gerar contas a receber."},
    {1, "Devolução",
     "Na devolução você registra as mercadorias que o cliente devolveu: elas voltam ao estoque e as contas a receber "
     "são acertadas."},
    {0, "Financeiro", ""},
    {1, "Contas a receber",
     "As contas a receber são geradas pelas vendas ou lançadas aqui. Ao receber, dê baixa informando a conta corrente e "
     "o plano de contas."},
    {1, "Contas a pagar",
     "As contas a pagar são geradas pelas compras ou lançadas aqui. Ao pagar, dê baixa informando a conta corrente e o "
     "plano de contas."},
    {1, "Controle de cheques",
     "O controle de cheques guarda os cheques recebidos e emitidos, com as datas de compensação, e mostra os que estão "
     "para vencer."},
    {1, "Mapa resumo",
     "O mapa resumo mostra, em uma só tela, o resumo financeiro do dia: vendas, recebimentos, pagamentos e saldos das "
     "contas."},
    {1, "Formação de preços",
     "A formação de preços calcula o preço de venda dos produtos a partir do custo, das despesas, dos impostos e da "
     "margem desejada."},
    {1, "Conta Corrente /caixa",
     "Aqui você lança as entradas e saídas das contas correntes e do caixa que não vêm de contas a receber ou a pagar, "
     "e confere o saldo de cada conta."},
    {0, "Relatórios fiscais", ""},
    {1, "P3",
     "O P3 é o livro de registro de inventário: a relação das mercadorias em estoque no fim do período, com as "
     "quantidades e os valores.\n\n"
     "Nem todas as empresas são obrigadas a fazer, pergunte ao seu contador se você precisa."},
    {1, "P7",
     "O P7 é o livro de registro de entradas e saídas das mercadorias para o cálculo do ICMS.\n\n"
     "Nem todas as empresas são obrigadas a fazer, pergunte ao seu contador se você precisa."},
    {1, "Sintegra",
     "O Sintegra é o arquivo das operações de entrada e saída que a empresa envia à Secretaria da Fazenda.\n\n"
     "Nem todas as empresas são obrigadas a enviar, pergunte ao seu contador se você precisa."},
};

QString textoDoTopico(const TopicoAjuda& t)
{
    // Tests the pointer and not the length, so the empty texts of the group entries are returned
    // as they are.
    if (t.texto)
        return QString::fromUtf8(t.texto);
    // The third step and the branch above it share one text, with its own first words each.
    const QString inicio = QString::fromUtf8(t.titulo) == QLatin1String("Sistema")
                               ? QStringLiteral("Terceiro passo a ser  feito ")
                               : QStringLiteral("O terceiro passo a ser  feito ");
    // "Sistema" opens with "Terceiro passo", and any other entry with a null text opens with "O
    // terceiro passo"; the shared remainder then completes the sentence.
    return inicio + QString::fromUtf8(kTerceiroPasso);
}

// Item data role that holds the topic's text. The constructor writes it and TrAjudaClick reads it,
// so both must use this constant; it lies in the range Qt leaves to applications and does not
// disturb the visible title.
const int kPapelTexto = Qt::UserRole + 1;

} // namespace

// CustomizeWindowHint drops the default window buttons and only the title is asked for again, so
// the way out offered on the form is its own "Sair" button.
TFrmAjuda::TFrmAjuda(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FrmAjuda"));
    // Closing destroys the object, so the form must be created with new, and a pointer kept
    // elsewhere is not valid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Help do sistema Tolvar Financeiro"));
    resize(1008, 758);

    const QString verde = QStringLiteral("color: teal; font-weight: bold;");
    TrAjuda = new QTreeWidget(this);
    TrAjuda->setObjectName(QStringLiteral("TrAjuda"));
    TrAjuda->setHeaderHidden(true);
    TrAjuda->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TrAjuda->setStyleSheet(QStringLiteral("QTreeWidget { %1 }").arg(verde));
    TrAjuda->setFixedWidth(300);
    // The branch that receives the level 1 entries; it changes at each level 0 entry.
    QTreeWidgetItem* ramo = nullptr;
    for (const TopicoAjuda& t : kTopicos) {
        // An entry that came before any branch would be placed at the top level instead of under a
        // null parent. The parent given to the constructor both inserts the item and makes the
        // tree its owner.
        auto* item = t.nivel == 0 || !ramo ? new QTreeWidgetItem(TrAjuda) : new QTreeWidgetItem(ramo);
        item->setText(0, QString::fromUtf8(t.titulo));
        // The finished text is stored now, so nothing has to look up the table again when the item
        // is clicked.
        item->setData(0, kPapelTexto, textoDoTopico(t));
        if (t.nivel == 0)
            ramo = item;
    }
    // itemClicked comes from the mouse; moving through the tree with the arrow keys selects items
    // without changing the text. The lambda drops the column number, which TrAjudaClick does not
    // take.
    connect(TrAjuda, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { TrAjudaClick(item); });

    Texto = new QTextEdit(this);
    Texto->setObjectName(QStringLiteral("Texto"));
    Texto->setReadOnly(true);
    Texto->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    Texto->setStyleSheet(QStringLiteral("QTextEdit { color: teal; background: white; }"));
    // Fills the panel until the first click. DefineLinhas writes to Texto, so this call must stay
    // after its creation.
    DefineLinhas({QStringLiteral("Escolha um dos itens ao lado")});

    LBlAjuda = new QLabel(this);
    LBlAjuda->setObjectName(QStringLiteral("LBlAjuda"));
    LBlAjuda->setStyleSheet(verde);
    BtnEnviar = new QPushButton(QStringLiteral("Email "), this);
    BtnEnviar->setObjectName(QStringLiteral("BtnEnviar"));
    BtnEnviar->setToolTip(QStringLiteral("Enviar email"));
    // In a QDialog, push buttons are automatic defaults unless told otherwise, and Enter would
    // press one of them; without this line the key could open the e-mail. The exit button is set
    // the same way for the same reason.
    BtnEnviar->setAutoDefault(false);
    connect(BtnEnviar, &QPushButton::clicked, this, &TFrmAjuda::BtnEnviarClick);
    _SairGrp = new QPushButton(QStringLiteral("&Sair"), this);
    _SairGrp->setObjectName(QStringLiteral("_SairGrp"));
    _SairGrp->setToolTip(QStringLiteral("Retornar a tela anterior"));
    _SairGrp->setAutoDefault(false);
    // Together with WA_DeleteOnClose, this click ends the life of the form, the timer and all its
    // child widgets.
    connect(_SairGrp, &QPushButton::clicked, this, &QDialog::close);
    Image13 = new QLabel(this);
    Image13->setObjectName(QStringLiteral("Image13"));
    Image13->setToolTip(QStringLiteral("Tecle F1 para exibir ajuda"));
    Image13->setFixedSize(48, 48);
    Image13->setFrameShape(QFrame::Box);
    Image13->setAlignment(Qt::AlignCenter);
    Image13->setText(QStringLiteral("?"));
    Image13->setFont(QFont(QStringLiteral("Arial"), 22, QFont::Bold));

    auto* layout = new QVBoxLayout(this);
    auto* centro = new QHBoxLayout;
    centro->addWidget(TrAjuda);
    // The stretch factor gives the panel all the extra width when the window grows, since the tree
    // has a fixed width.
    centro->addWidget(Texto, 1);
    layout->addLayout(centro, 1);
    auto* base = new QHBoxLayout;
    base->addWidget(Image13);
    // The greeting takes the free space of the bottom row and so keeps the two buttons at the
    // right edge.
    base->addWidget(LBlAjuda, 1);
    base->addWidget(BtnEnviar);
    base->addWidget(_SairGrp);
    layout->addLayout(base);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, &TFrmAjuda::TimerTimer);
    Timer->start();
    // The first timeout comes only after a second; this direct call keeps the greeting from being
    // blank until then. It needs LBlAjuda, created above.
    TimerTimer();
}

TFrmAjuda::~TFrmAjuda()
{
    // The comparison keeps a form being destroyed from clearing the pointer when it already refers
    // to another instance.
    if (FrmAjuda == this)
        FrmAjuda = nullptr;
}

// Replaces the whole content of the panel, one paragraph for each line, centred. An empty string
// in the list gives a blank line, and an empty list leaves the panel empty.
void TFrmAjuda::DefineLinhas(const QStringList& linhas)
{
    Texto->clear();
    for (const QString& l : linhas) {
        QString t = l;
        // The pair is folded before the lone "\r"; in the other order "\r\n" would become two line
        // breaks.
        t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        Texto->append(t);
    }
    // textCursor returns a copy, so selecting the whole document on it does not show a selection
    // in the panel. Alignment belongs to the paragraph, which is why it is merged once over all of
    // them after the last append.
    QTextCursor c = Texto->textCursor();
    c.select(QTextCursor::Document);
    QTextBlockFormat f;
    f.setAlignment(Qt::AlignCenter);
    c.mergeBlockFormat(f);
    // Appending can leave a long text scrolled to its end; going back to the start shows the topic
    // from its first line.
    Texto->moveCursor(QTextCursor::Start);
}

// Finds an entry by its exact title, capitals and accents included, and gives nullptr when there
// is none. The item still belongs to the tree and must not be deleted by the caller.
QTreeWidgetItem* TFrmAjuda::Topico(const QString& titulo) const
{
    // The iterator visits a branch before its entries, and the first match wins: "Vendas" names
    // both a branch and an entry inside it, and the branch is the one returned.
    for (QTreeWidgetItemIterator it(TrAjuda); *it; ++it)
        if ((*it)->text(0) == titulo)
            return *it;
    return nullptr;
}

void TFrmAjuda::TrAjudaClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString t = item->data(0, kPapelTexto).toString();
    // split keeps the empty pieces, so the "\n\n" between paragraphs shows as a blank line.
    // Splitting an empty text would still give one empty piece, so a group entry passes an empty
    // list instead.
    DefineLinhas(t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n')));
}

// The limits are whole hours: 11:59:59 is still "Bom dia", 12:00:00 is "Boa tarde" and 18:00:00 is
// "Boa noite". The hours after midnight fall in the first case, so 00:30:00 is greeted with "Bom
// dia".
QString TFrmAjuda::Saudacao(const QTime& hora)
{
    const int h = hora.hour();
    const QString s = h < 12 ? QStringLiteral("Bom dia, agora são ")
                      : h < 18 ? QStringLiteral("Boa tarde, agora são ")
                               : QStringLiteral("Boa noite, agora são ");
    return s + hora.toString(QStringLiteral("HH:mm:ss"));
}

void TFrmAjuda::TimerTimer()
{
    // The time is read afresh at every tick instead of being counted up, so a late or lost tick
    // does not make the clock drift.
    LBlAjuda->setText(Saudacao(Agora()));
}

void TFrmAjuda::BtnEnviarClick()
{
    // The support address is asked of the main window's configuration at each click and not kept
    // in the form; LinkEmail turns it into the link that AbreLink is given to open.
    AbreLink(LinkEmail(TFrm_principal::ConfiguracaoSuporte(QStringLiteral("email"))));
}
