/*
 * Edits and lists the print layouts of the invoice, one row of CONFIGURANOTAFISCAL per printer
 * model. The table in PosicoesLayoutNota drives the editor: its constructor makes two edits per
 * row and files them by column name in posicoes_, and the loading, checking and saving of
 * positions work from that map. Fonts take another path, through labels that RotulosFonte pairs
 * with their columns. The list creates the editor, fills it from the current row of Qr_Lista, and
 * can start a new model as a copy of that row. Valores turns the screen back into column values
 * and throws on bad input.
 */
#include "fiscal/ConfiguraImpressora.h"

#include "core/AbreLista.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Dialogs.h"
#include "platform/Fontes.h"

#include <QApplication>
#include <QFontDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

// Each pointer is set when its window is created and emptied by that window's destructor.
TFrm_DetalhesConfiguraImpressora* Frm_DetalhesConfiguraImpressora = nullptr;
TFrm_ConsultaConfiguraImpressora* Frm_ConsultaConfiguraImpressora = nullptr;

namespace {

// The values are indexes into the tabs, the page array and the line counters of the editor's
// constructor, so their order must match the tab captions there.
enum PaginaLayoutNota { kLayoutCima, kLayoutProdutos, kLayoutBaixo, kLayoutBaixoCont, kLayoutTamanhos, kLayoutFormas };

// A font name or size label that still shows its caption holds no choice.
const QString kLayoutSemFonte = QStringLiteral("Fonte");
// Both captions act as "nothing chosen" marks: PreencheDetalhe shows the same texts for a null
// column, and Valores turns them back into null. Changing a text in one place only would store the
// caption as a font name or read it as a size.
const QString kLayoutSemTamanho = QStringLiteral("Tamanho");
// Checked both when a font is picked and when the values are collected, because a label can also
// be filled from a stored row.
constexpr int kLayoutLimiteFonte = 15;

// The positions the copy of another model leaves empty: they differ between form suppliers.
const char* const kLayoutNaoCopiadas[] = {"PERCICMSESQ", "PERCICMSALT", "PERCIPIESQ",
                                          "PERCIPIALT", "PRODUTOCFOPESQ", "PRODUTOCFOPALT"};

} // namespace

// One row per printed field: column prefix, caption, names of the left and top edits, page and
// length limit. The prefix yields two columns, so CFOP stands for CFOPESQ and CFOPALT. A limit of
// 0 means the edit gets no maximum length. Adding a row is enough to have the field shown, loaded,
// checked and saved, provided the table holds both columns. The order of rows within a page is
// their order on the screen.
const QList<PosicaoLayoutNota>& PosicoesLayoutNota()
{
    static const QList<PosicaoLayoutNota> posicoes = {
        {"XSAIDA", "X Saida", "Edt_XSaidaEsq", "Edt_xSaidaAlt", kLayoutCima, 3},
        {"XENTRADA", "X Entrada", "Edt_XEntEsq", "Edt_XEntAlt", kLayoutCima, 3},
        {"NUMERONOTACIMA", "Numero da nota em cima", "Edt_NumNota1Esq", "Edt_NumNota1Alt", kLayoutCima, 3},
        {"NATOPER", "Natureza da operação", "Edt_NatOperEsq", "Edt_NatOperAlt", kLayoutCima, 3},
        {"CFOP", "CFOP", "Edt_CfopEsq", "Edt_CfopAlt", kLayoutCima, 3},
        {"INSCSUBSTTRIB", "Inscrição do subst Tribut.", "Edt_IncSubsEsq", "Edt_IncSubsAlt", kLayoutCima, 3},
        {"NOMERAZAO1", "Nome /Razão Social", "Edt_NomeRazaoEsq", "Edt_NomeRazaoAlt", kLayoutCima, 3},
        {"CNPJ1", "CNPJ/ CPF", "Edt_Cnpj1Esq", "Edt_Cnpj1Alt", kLayoutCima, 3},
        {"DTEMISSAO", "Dt Emissão", "Edt_DtEmissaoEsq", "Edt_DtEmissaoAlt", kLayoutCima, 3},
        {"END1", "Endereço", "Edt_End1Esq", "Edt_End1Alt", kLayoutCima, 3},
        {"BAIRRO1", "Bairro", "Edt_BairroEsq", "Edt_BairroAlt", kLayoutCima, 3},
        {"CEP1", "CEP", "Edt_CepEsq", "Edt_CepAlt", kLayoutCima, 3},
        {"MUN1", "Município", "Edt_MunicipioEsq", "Edt_MunicipioAlt", kLayoutCima, 3},
        {"FAX1", "Fone /Fax", "Edt_FoneEsq", "Edt_FoneAlt", kLayoutCima, 3},
        {"UF1", "UF", "Edt_Uf1Esq", "Edt_Uf1Alt", kLayoutCima, 3},
        {"INSC1", "Inscrição Estadual", "Est_IncrEstEsq", "Est_IncrEstAlt", kLayoutCima, 3},
        {"DTSAIDA", "Dt Saída", "Edt_DtSaidaEsq", "Edt_DtSaidaAlt", kLayoutCima, 3},
        {"HRSAIDA", "Hora Saída", "Edt_HrSaidaEsq", "Edt_HrSaidaAlt", kLayoutCima, 3},

        {"CODPROD", "Código produto", "Edt_CodProdutoEsq", "Edt_CodProdutoAlt", kLayoutProdutos, 3},
        {"DESCRPROD", "Descrição dos produtos", "Edt_DescrProdEsq", "Edt_DescrProdAlt", kLayoutProdutos, 3},
        {"PRODUTOCFOP", "CFOP", "Edt_PRODUTOCFOPESQ", "Edt_PRODUTOCFOPALT", kLayoutProdutos, 3},
        {"CLASSFISC", "Classificação fiscal", "Edt_ClassEsq", "Edt_ClassAlt", kLayoutProdutos, 3},
        {"PERCICMS", "Aliquota ICMS", "Edt_ICMSEsq", "Edt_ICMSAlt", kLayoutProdutos, 3},
        {"PERCIPI", "Aliquota IPI", "Edt_IPIESQ", "Edt_IpiAlt", kLayoutProdutos, 3},
        {"SITTRIB", "Situação tributária", "Edt_SitTribEsq", "Edt_SitTribAlt", kLayoutProdutos, 3},
        {"UNIDADE", "Unidade", "Edt_UnidEsq", "Edt_UnidAlt", kLayoutProdutos, 3},
        {"QUANTPROD", "Quantidade", "Edt_QtdeProdEsq", "Edt_QtdeProdAlt", kLayoutProdutos, 3},
        {"VLRTOTALPROD", "Valor total", "Edt_VlrTotalEsq", "Edt_VlrTotalAlt", kLayoutProdutos, 3},
        {"VALORUNIT", "Valor unitário", "Edt_VlrUnitEsq", "Edt_VlrUnitAlt", kLayoutProdutos, 3},

        {"BASEICMS", "Base do ICMS", "Edt_BaseIcmsEsq", "Edt_BaseIcmsAlt", kLayoutBaixo, 3},
        {"VALORICMS", "Valor ICMS", "Edt_ValIcmsEsq", "Edt_ValIcmsAlt", kLayoutBaixo, 3},
        {"BASECALCICMSSUBST", "Base Calc. ICMS Substi.", "Edt_BaseIcmsSubstEsq", "Edt_BaseIcmsSubstAlt", kLayoutBaixo, 3},
        {"VALORICMSSUBST", "Valor ICMS Subst.", "Edt_ValIcmsSubstEsq", "Edt_ValIcmsSubstAlt", kLayoutBaixo, 3},
        {"VALORTOTAL", "Valor total produtos", "Edt_ValTotalEsq", "Edt_ValTotalAlt", kLayoutBaixo, 3},
        {"VALORFRETE", "Valor do frete", "Edt_ValFreteEsq", "Edt_ValFreteAlt", kLayoutBaixo, 3},
        {"VALORSEGURO", "Valor seguro", "Edt_ValSeguroEsq", "Edt_ValSeguroAlt", kLayoutBaixo, 3},
        {"OUTRASDESPACESS", "Outras despesas acess.", "Edt_OutrasDespAcessEsq", "Edt_OutrasDespAcessAlt", kLayoutBaixo, 3},
        {"VALORTOTALIPI", "Valor total do IPI", "Edt_ValTotIpiEsq", "Edt_ValTotIpiAlt", kLayoutBaixo, 3},
        {"VALORTOTALNOTA", "Valor total nota", "Edt_ValTotaNotaEsq", "Edt_ValTotaNotaAlt", kLayoutBaixo, 3},
        {"NOMETRANSP", "Nome Transportador", "Edt_NomeTranspEsq", "Edt_NomeTranspAlt", kLayoutBaixo, 3},
        {"FRETECONTATRANSP", "Frete por conta", "Edt_FretePContaEsq", "Edt_FretePContaAlt", kLayoutBaixo, 3},
        {"PLACA", "Placa do veículo", "Edt_PlacaEsq", "Edt_PlacaAlt", kLayoutBaixo, 3},
        {"UF1TRANSP", "UF", "EDt_UfTranspEsq", "EDt_UfTranspAlt", kLayoutBaixo, 3},
        {"CNPJTRANSP", "CNPJ/CPF", "Edt_CnpjTranspEsq", "Edt_CnpjTranspAlt", kLayoutBaixo, 3},
        {"ENDTRANSP", "Endereço", "Edt_EndTranspEsq", "Edt_EndTranspAlt", kLayoutBaixo, 3},
        {"MUNICTRANSP", "Município", "Edt_MunicTranspEsq", "Edt_MunicTranspAlt", kLayoutBaixo, 3},
        {"UF2TRANSP", "UF", "EDt_UfTransp2Esq", "EDt_UfTransp2Alt", kLayoutBaixo, 3},
        {"INSCTRANSP", "Inscrição estadual", "Edt_InscrTranspEsq", "Edt_InscrTranspAlt", kLayoutBaixo, 3},

        {"QUANT", "Quantidade", "Edt_QuantEsq", "Edt_QuantAlt", kLayoutBaixoCont, 3},
        {"ESPECIE", "Espécie", "Edt_EspecieEsq", "Edt_EspecieAlt", kLayoutBaixoCont, 0},
        {"MARCA", "Marca", "Edt_MarcaEsq", "Edt_MarcaAlt", kLayoutBaixoCont, 0},
        {"NUMERO", "Número", "Edt_NumeroEsq", "Edt_NumeroAlt", kLayoutBaixoCont, 3},
        {"PESOBRUTO", "Peso bruto", "Edt_PesoBrutoEsq", "Edt_PesoBrutoAlt", kLayoutBaixoCont, 0},
        {"PESOLIQ", "Peso liquído", "Edt_PesoLiqEsq", "Edt_PesoLiqAlt", kLayoutBaixoCont, 0},
        {"DADOSCOMPL1", "Dados complementares 1", "Edt_Dados1Esq", "Edt_Dados1Alt", kLayoutBaixoCont, 3},
        {"DADOSCOMPL2", "Dados complementares 2", "Edt_Dados2Esq", "Edt_Dados2Alt", kLayoutBaixoCont, 0},
        {"DADOSCOMPL3", "Dados complementares 3", "Edt_Dados3Esq", "Edt_Dados3Alt", kLayoutBaixoCont, 0},
        {"DADOSCOMPL4", "Dados complementares 4", "Edt_Dados4Esq", "Edt_Dados4Alt", kLayoutBaixoCont, 3},
        {"NUMERONOTABAIXO", "Numero da nota (abaixo)", "Edt_NumNota2Esq", "Edt_NumNota2Alt", kLayoutBaixoCont, 0},

        {"FORMAPAG1", "Forma Pag 1", "Edt_formaPag1Esq", "Edt_formaPag1Alt", kLayoutFormas, 3},
        {"FORMAPAG2", "Forma Pag 2", "Edt_formaPag2Esq", "Edt_formaPag2Alt", kLayoutFormas, 3},
        {"FORMAPAG3", "Forma Pag 3", "Edt_formaPag3Esq", "Edt_formaPag3Alt", kLayoutFormas, 3},
        {"FORMAPAG4", "Forma Pag 4", "Edt_formaPag4Esq", "Edt_formaPag4Alt", kLayoutFormas, 3},
        {"FORMAPAG5", "Forma Pag 5", "Edt_formaPag5Esq", "Edt_formaPag5Alt", kLayoutFormas, 3},
        {"FORMAPAG6", "Forma Pag 6", "Edt_formaPag6Esq", "Edt_formaPag6Alt", kLayoutFormas, 3},
    };
    return posicoes;
}

QString FonteInstaladaNota(const QString& nome)
{
    return fontes::familiaReal(nome);
}

// ------------------------------------------------------------------ the layout editor

TFrm_DetalhesConfiguraImpressora::TFrm_DetalhesConfiguraImpressora(QWidget* parent) : TDetalheCadastro(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesConfiguraImpressora"));
    resize(797, 657);

    auto* rotulo = new QLabel(QStringLiteral("Modelo impressora"), this);
    rotulo->setGeometry(10, 8, 300, 16);
    Edt_ModImpressora = new QLineEdit(this);
    Edt_ModImpressora->setObjectName(QStringLiteral("Edt_ModImpressora"));
    Edt_ModImpressora->setGeometry(10, 24, 420, 21);
    Edt_ModImpressora->setMaxLength(50);
    rotulo->setBuddy(Edt_ModImpressora);
    auto* quadro = new QFrame(this);
    quadro->setFrameShape(QFrame::StyledPanel);
    quadro->setGeometry(560, 8, 220, 40);
    (new QLabel(QStringLiteral("Modelo da nota: "), quadro))->setGeometry(8, 12, 110, 16);
    LblModelo = new QLabel(quadro);
    LblModelo->setObjectName(QStringLiteral("LblModelo"));
    LblModelo->setGeometry(120, 12, 90, 16);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(4, 56, 789, 540);
    const char* const titulos[] = {"Parte de cima", "Produtos", "Parte de baixo", "Parte de baixo (cont.)",
                                   "Tamanho das 3 partes", "Formas de Pgto"};
    QWidget* paginas[6];
    for (int i = 0; i < 6; ++i) {
        paginas[i] = new QWidget;
        paginas[i]->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        PageControl1->addTab(paginas[i], QString::fromUtf8(titulos[i]));
    }

    // Makes one small edit for a position or a height. A limit of 0 skips setMaxLength and keeps
    // Qt's own default.
    auto novaPosicao = [&](QWidget* pagina, const char* nome, int x, int y, int limite) {
        auto* e = new QLineEdit(pagina);
        e->setObjectName(QString::fromLatin1(nome));
        e->setGeometry(x, y, 40, 21);
        if (limite > 0)
            e->setMaxLength(limite);
        return e;
    };
    // Every field as one line: its caption, then its left and top edits, in two columns of lines.
    int linhaNaPagina[6] = {};
    for (const PosicaoLayoutNota& p : PosicoesLayoutNota()) {
        QWidget* pagina = paginas[p.pagina];
        // Lines are counted per page. The first ten go down the left column and the next ten down
        // the right: n = 12 gives x = 392 and y = 8 + 44 * 2 = 96. A page holds twenty lines,
        // since a line with n = 20 would land on the one with n = 10. The last line ends at y =
        // 441, above the font button at 458.
        const int n = linhaNaPagina[p.pagina]++;
        const int x = n < 10 ? 8 : 392;
        const int y = 8 + 44 * (n % 10);
        auto* legenda = new QLabel(QString::fromUtf8(p.legenda), pagina);
        legenda->setGeometry(x, y + 18, 200, 16);
        (new QLabel(QStringLiteral("Esquerda"), pagina))->setGeometry(x + 210, y, 60, 16);
        (new QLabel(QStringLiteral("Altura"), pagina))->setGeometry(x + 280, y, 60, 16);
        const QString prefixo = QString::fromLatin1(p.prefixo);
        QLineEdit* esq = novaPosicao(pagina, p.editEsquerda, x + 210, y + 16, p.limite);
        QLineEdit* alt = novaPosicao(pagina, p.editAltura, x + 280, y + 16, p.limite);
        // Keys are the full column names in capitals, the form in which EditPosicao searches them.
        // legendas_ keeps the matching caption so that an error can name the field and tell left
        // from top.
        posicoes_.insert(prefixo + QStringLiteral("ESQ"), esq);
        posicoes_.insert(prefixo + QStringLiteral("ALT"), alt);
        legendas_.insert(esq, QString::fromUtf8(p.legenda) + QStringLiteral(" (Esquerda)"));
        legendas_.insert(alt, QString::fromUtf8(p.legenda) + QStringLiteral(" (Altura)"));
    }

    // The heights of the three parts.
    auto* aviso = new QLabel(QStringLiteral("ATENÇÃO: Alterando um dos valores aqui afeterá diretamente o corpo da nota."),
                             paginas[kLayoutTamanhos]);
    aviso->setGeometry(8, 8, 700, 16);
    // The column is given apart from the edit name because the two do not always match:
    // Edt_tamBandaAbaixo goes with TAMBANDABAIXO. destino points to the class member that receives
    // the new edit.
    const struct {
        const char* grupo;
        const char* titulo;
        const char* edit;
        const char* coluna;
        int limite;
        QLineEdit** destino;
    } bandas[] = {
        {"GroupBox1", "Parte de cima da nota", "Edt_tamBandaAcima", "TAMBANDAACIMA", 3, &Edt_tamBandaAcima},
        {"GroupBox2", "Parte dos produtos", "Edt_tamBandaProdutos", "TAMBANDAPRODUTOS", 2, &Edt_tamBandaProdutos},
        {"GroupBox3", "Parte de baixo da nota", "Edt_tamBandaAbaixo", "TAMBANDABAIXO", 3, &Edt_tamBandaAbaixo},
    };
    int yBanda = 40;
    for (const auto& b : bandas) {
        auto* grupo = new QGroupBox(QString::fromUtf8(b.titulo), paginas[kLayoutTamanhos]);
        grupo->setObjectName(QString::fromLatin1(b.grupo));
        grupo->setGeometry(8, yBanda, 260, 64);
        (new QLabel(QStringLiteral("Tamanho"), grupo))->setGeometry(10, 28, 60, 16);
        *b.destino = novaPosicao(grupo, b.edit, 80, 26, b.limite);
        // Heights share the map with the positions, so they are saved and checked by the same
        // loops. Their edits sit in a group box, one level deeper than the positions, which
        // Valores has to allow for when it looks for the tab.
        posicoes_.insert(QString::fromLatin1(b.coluna), *b.destino);
        legendas_.insert(*b.destino, QString::fromUtf8(b.titulo) + QStringLiteral(" (Tamanho)"));
        yBanda += 76;
    }

    // The font of the three parts: a button and the two labels the save writes.
    auto fonte = [&](QWidget* pagina, const char* botao, const char* nome, const char* tamanho, QPushButton*& b,
                     QLabel*& lNome, QLabel*& lTamanho) {
        b = new QPushButton(QStringLiteral("Fonte"), pagina);
        b->setObjectName(QString::fromLatin1(botao));
        b->setGeometry(8, 458, 75, 25);
        lNome = new QLabel(kLayoutSemFonte, pagina);
        lNome->setObjectName(QString::fromLatin1(nome));
        lNome->setGeometry(92, 462, 200, 16);
        lTamanho = new QLabel(kLayoutSemTamanho, pagina);
        lTamanho->setObjectName(QString::fromLatin1(tamanho));
        lTamanho->setGeometry(300, 462, 80, 16);
        // The click handler needs its own copies of the label pointers, as it runs long after this
        // helper has returned.
        QLabel* n = lNome;
        QLabel* t = lTamanho;
        connect(b, &QPushButton::clicked, this, [this, n, t] { EscolheFonte(n, t); });
    };
    fonte(paginas[kLayoutCima], "Button1", "LBlFonteAcima", "LblTamFonteAcima", Button1, LBlFonteAcima, LblTamFonteAcima);
    fonte(paginas[kLayoutProdutos], "Button4", "LblFonteProd", "LblTamFonteProd", Button4, LblFonteProd, LblTamFonteProd);
    fonte(paginas[kLayoutBaixo], "Button2", "LblFonteBaixo", "LblTamfonteBaixo", Button2, LblFonteBaixo, LblTamfonteBaixo);

    TFrame21->setGeometry(0, 604, 797, 49);

    Tabela = QStringLiteral("CONFIGURANOTAFISCAL");
    CampoChave = QStringLiteral("SEQ");
    ChaveDoBanco = true;
    Campos = {{Edt_ModImpressora, QStringLiteral("MODELOIMPRESSORA")}};
    // posicoes_ has to be complete here. An edit put into the map later would be checked by
    // Valores but would have no entry in Campos.
    for (auto it = posicoes_.cbegin(); it != posicoes_.cend(); ++it)
        Campos.append({it.value(), it.key(), CampoDetalhe::NuloSeVazio});
    Obrigatorios = {{Edt_ModImpressora, QStringLiteral("Informe o modelo da impressora.")}};
    PerguntaSair.clear();
    PageDownSalva = false;
    EscSai = false;
    if (DmQuiroval)
        QueryLista = DmQuiroval->Qr_ConfiguraNota;
}

TFrm_DetalhesConfiguraImpressora::~TFrm_DetalhesConfiguraImpressora()
{
    if (Frm_DetalhesConfiguraImpressora == this)
        Frm_DetalhesConfiguraImpressora = nullptr;
}

// Gives a null pointer for a column that is not in the map, so a caller that uses the result
// directly must pass a known name. Lower case is accepted.
QLineEdit* TFrm_DetalhesConfiguraImpressora::EditPosicao(const QString& coluna) const
{
    return posicoes_.value(coluna.toUpper());
}

// The one pairing of font columns and labels, used for loading and for saving. Both sides tell a
// size from a name by the prefix TAMANHO, so a new size column has to begin with it and a name
// column must not.
QList<QPair<QString, QLabel*>> TFrm_DetalhesConfiguraImpressora::RotulosFonte() const
{
    return {{QStringLiteral("NOMEFONTEPARTECIMA"), LBlFonteAcima},  {QStringLiteral("TAMANHOFONTEPARTECIMA"), LblTamFonteAcima},
            {QStringLiteral("NOMEFONTEPRODUTOS"), LblFonteProd},    {QStringLiteral("TAMANHOFONTEPRODUTOS"), LblTamFonteProd},
            {QStringLiteral("NOMEFONTEPARTEBAIXO"), LblFonteBaixo}, {QStringLiteral("TAMANHOFONTEPARTEBAIXO"), LblTamfonteBaixo}};
}

// Each showing starts on the first tab, whatever tab was left open or was brought forward by an
// error.
void TFrm_DetalhesConfiguraImpressora::FormShow()
{
    PageControl1->setCurrentIndex(0);
}

void TFrm_DetalhesConfiguraImpressora::showEvent(QShowEvent* event)
{
    FormShow();
    TDetalheCadastro::showEvent(event);
}

// Lets the user pick the font of one part and writes the choice into its two labels. Nothing is
// stored here; Valores reads the labels when the record is saved. Cancelling or a refused name
// leaves both labels as they were, so name and size always change together.
void TFrm_DetalhesConfiguraImpressora::EscolheFonte(QLabel* nome, QLabel* tamanho)
{
    QFont atual;
    if (nome->text() != kLayoutSemFonte)
        atual.setFamilies({nome->text(), FonteInstaladaNota(nome->text())});
    bool inteiro = false;
    // The caption "Tamanho" does not convert, so without a chosen size the dialog opens with the
    // default one.
    const int pontos = tamanho->text().toInt(&inteiro);
    if (inteiro && pontos > 0)
        atual.setPointSize(pontos);
    auto* dialogo = new QFontDialog(atual, this);
    // The dialog has to outlive its closing, because the chosen font is read from it afterwards.
    // That is why it is deleted by hand below, before the early return for a cancelled choice.
    dialogo->setAttribute(Qt::WA_DeleteOnClose, false);
    const bool escolhida = ui::modal(dialogo) == QDialog::Accepted;
    const QFont fonte = dialogo->currentFont();
    delete dialogo;
    if (!escolhida)
        return;
    const QString familia = fonte.family();
    // The column keeps 15 characters: a longer name is refused here rather than by the database.
    if (familia.size() > kLayoutLimiteFonte) {
        AvisoUsuario(QStringLiteral("O nome da fonte \"%1\" tem mais de %2 caracteres. Escolha outra fonte.")
                         .arg(familia)
                         .arg(kLayoutLimiteFonte),
                     QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    nome->setText(familia);
    tamanho->setText(QString::number(fonte.pointSize() > 0 ? fonte.pointSize() : qRound(fonte.pointSizeF())));
}

// Starts from the values of the base class and replaces each position and height with an integer
// or null, then adds the font columns and those without an edit. The first bad entry throws, so
// the caller gets either a full set or none.
QVariantMap TFrm_DetalhesConfiguraImpressora::Valores()
{
    QVariantMap valores = TDetalheCadastro::Valores();
    // Positions and heights are whole numbers: anything else is named, before any statement runs.
    for (auto it = posicoes_.cbegin(); it != posicoes_.cend(); ++it) {
        const QString texto = it.value()->text().trimmed();
        // An empty position becomes null, not 0, which would be a real coordinate.
        if (texto.isEmpty()) {
            valores.insert(it.key(), QVariant());
            continue;
        }
        bool inteiro = false;
        const int valor = texto.toInt(&inteiro);
        if (!inteiro) {
            // The tab with the bad value must be in front before its edit can take the focus. A
            // position has the page as its parent; a height has a group box, whose parent is the
            // page.
            PageControl1->setCurrentWidget(it.value()->parentWidget()->inherits("QGroupBox")
                                               ? it.value()->parentWidget()->parentWidget()
                                               : it.value()->parentWidget());
            it.value()->setFocus();
            throw ErroDeEntrada(QStringLiteral("O valor \"%1\" de %2 não é um número inteiro.")
                                    .arg(texto, legendas_.value(it.value())));
        }
        // Overwrites whatever the base class put under this column, so the value goes on as a
        // number and not as text: " 12 " becomes 12, while "1,5" has already been refused.
        valores.insert(it.key(), valor);
    }
    // A part whose font was never chosen stores no font.
    for (const auto& [coluna, rotulo] : RotulosFonte()) {
        const QString texto = rotulo->text().trimmed();
        const bool tamanho = coluna.startsWith(QLatin1String("TAMANHO"));
        if (texto.isEmpty() || texto == (tamanho ? kLayoutSemTamanho : kLayoutSemFonte)) {
            valores.insert(coluna, QVariant());
        } else if (tamanho) {
            valores.insert(coluna, texto.toInt());
        } else {
            // EscolheFonte refuses long names too, but a name that PreencheDetalhe took from the
            // list did not pass through it.
            if (texto.size() > kLayoutLimiteFonte)
                throw ErroDeEntrada(QStringLiteral("O nome da fonte \"%1\" tem mais de %2 caracteres. Escolha outra fonte.")
                                        .arg(texto)
                                        .arg(kLayoutLimiteFonte));
            valores.insert(coluna, texto);
        }
    }
    // No print form reads the transport plate's pair; the form model is set by other means and
    // only an insert writes it (empty).
    valores.insert(QStringLiteral("PLACATRANSPESQ"), QVariant());
    valores.insert(QStringLiteral("PLACATRANSPALT"), QVariant());
    // On a change the column is left out of the values, so this method does not replace a form
    // model already stored.
    if (Inclusao())
        valores.insert(QStringLiteral("MODELO"), QVariant());
    return valores;
}

// ------------------------------------------------------------------ the printer-model list

TFrm_ConsultaConfiguraImpressora::TFrm_ConsultaConfiguraImpressora(QWidget* parent)
    : TListaCadastro(*DmQuiroval->Qr_ConfiguraNota, parent)
{
    setObjectName(QStringLiteral("Frm_ConsultaConfiguraImpressora"));
    Tabela = QStringLiteral("ConfiguraNotaFiscal");
    SqlLista = QStringLiteral("Select * from CONFIGURANOTAFISCAL");
    // Ends in an open "order by ", so a column has to be appended before the statement can run.
    SqlOrdenada = QStringLiteral("Select * from CONFIGURANOTAFISCAL order by ");
    TituloBarra = QStringLiteral("Modelos de Impressoras ");
    Colunas = {{QStringLiteral("SEQ"), QStringLiteral("Código")},
               {QStringLiteral("MODELOIMPRESSORA"), QStringLiteral("Nome Impressora"), 793}};
    CampoChave = QStringLiteral("SEQ");
    CampoDescricao = QStringLiteral("SEQ");
    CaptionInclusao = QStringLiteral("Inclusão de impressoras");
    CaptionAlteracao = QStringLiteral("Alteração na configuração da nota fiscal");
    TituloRelatorio = QStringLiteral("Relatório de Impressoras");
    ColunasRelatorio = {{QStringLiteral("MODELOIMPRESSORA"), QStringLiteral("Descrição"), 600}};
}

TFrm_ConsultaConfiguraImpressora::~TFrm_ConsultaConfiguraImpressora()
{
    if (Frm_ConsultaConfiguraImpressora == this)
        Frm_ConsultaConfiguraImpressora = nullptr;
}

TDetalheCadastro* TFrm_ConsultaConfiguraImpressora::CriaDetalhe()
{
    // The object made here must stay a TFrm_DetalhesConfiguraImpressora, since PreencheDetalhe and
    // the insert handler cast to that type without a test.
    return Frm_DetalhesConfiguraImpressora = new TFrm_DetalhesConfiguraImpressora;
}

// The base class fills the edits listed in Campos. The form model and the fonts are shown in
// labels, which are not in that list, so they are filled here from the current row.
void TFrm_ConsultaConfiguraImpressora::PreencheDetalhe(TDetalheCadastro& detalhe)
{
    auto& d = static_cast<TFrm_DetalhesConfiguraImpressora&>(detalhe);
    TListaCadastro::PreencheDetalhe(d);
    d.LblModelo->setText(Qr_Lista->fieldByName(QStringLiteral("MODELO")).asString());
    for (const auto& [coluna, rotulo] : d.RotulosFonte()) {
        const Field& f = Qr_Lista->fieldByName(coluna);
        // A null column shows the same caption as a fresh editor. Valores reads that caption as
        // null again, so opening and saving a model without fonts leaves it without fonts.
        rotulo->setText(f.isNull() ? (coluna.startsWith(QLatin1String("TAMANHO")) ? QStringLiteral("Tamanho")
                                                                                   : QStringLiteral("Fonte"))
                                   : f.asString());
    }
}

// Offers to start the new model from the current row. The question comes up only when the list is
// open and has rows, because the copy reads that row; otherwise the editor opens empty.
void TFrm_ConsultaConfiguraImpressora::TFrameBase1TbIncluirClick()
{
    const bool temModelos = Qr_Lista->active() && !Qr_Lista->isEmpty();
    bool copia = false;
    if (temModelos) {
        copia = AvisoUsuario(QStringLiteral("Deseja copiar a configuração da nota fiscal ") +
                                 Qr_Lista->fieldByName(QStringLiteral("MODELOIMPRESSORA")).asString() + QStringLiteral(" ?"),
                             QStringLiteral("SN"), QStringLiteral("P"));
    }
    auto* d = static_cast<TFrm_DetalhesConfiguraImpressora*>(CriaDetalhe());
    d->setWindowTitle(CaptionInclusao);
    d->QueryLista = Qr_Lista;
    if (copia) {
        // Filling must come before clearing, or the copied values would come back. The name is
        // emptied so that the user has to give the new model its own, which Obrigatorios demands.
        PreencheDetalhe(*d);
        d->Edt_ModImpressora->clear();
        // Each name in kLayoutNaoCopiadas must exist as a column of the editor, as the result of
        // EditPosicao is used without a null test.
        for (const char* coluna : kLayoutNaoCopiadas)
            d->EditPosicao(QString::fromLatin1(coluna))->clear();
    }
    ui::modal(d);
}

// Returns the reason why the current model may not be deleted, or an empty text when no store uses
// it. The query runs in the transaction it is given, so it sees the same state as the other
// statements of that transaction.
QString TFrm_ConsultaConfiguraImpressora::RecusaExclusao(Transaction& transacao)
{
    // A store that prints with this model would print on another model's layout afterwards.
    QStringList lojas;
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select CDLOJA from PARAMETROS where MODELOIMPRESSORA = :SEQ order by CDLOJA"));
    q.setParam(QStringLiteral("SEQ"), ChaveAtual().value(0));
    // All stores are gathered, not just the first, so that the user sees every setting to change:
    // stores 1 and 3 give "loja 1, 3".
    q.open();
    for (q.first(); !q.eof(); q.next())
        lojas << q.fieldByName(QStringLiteral("CDLOJA")).asString().trimmed();
    q.close();
    if (lojas.isEmpty())
        return {};
    return QStringLiteral("A impressora é usada na configuração da nota fiscal da loja %1. A exclusão não será realizada.")
        .arg(lojas.join(QStringLiteral(", ")));
}

// Names the model by its key, the value that RecusaExclusao also searches for.
QString TFrm_ConsultaConfiguraImpressora::PerguntaExclusao()
{
    return QStringLiteral("Deseja excluir a impressora nº ") + ChaveAtual().value(0).toString().trimmed() +
           QStringLiteral(" ?");
}

// Prints one line per row of the list, so the report follows the rows and order that Qr_Lista
// holds at that moment. The caption and the field both start at the left edge to stay aligned.
void TFrm_ConsultaConfiguraImpressora::MontaRelatorio()
{
    CabecalhoRelatorio().addLabel(QStringLiteral("Descrição"), 0, 76).bold();
    report::Band& linha = QuickRep1.detail(*Qr_Lista, 18);
    linha.name = QStringLiteral("Detalhe");
    linha.addField(QStringLiteral("MODELOIMPRESSORA"), 0, 0, 600);
    // The row count framed all round.
    SumarioRelatorio().frame = {true, true, true, true};
}

// The global pointer goes along, so it has to be null or point to a living window; the destructor
// of the list sees to that when the window is destroyed.
void AbreConfiguraImpressora()
{
    AbreLista(Frm_ConsultaConfiguraImpressora, QString());
}
