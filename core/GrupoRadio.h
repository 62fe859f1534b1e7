#pragma once
// The one radio group of the windows: a captioned group of exclusive choices, read and set by the
// index of the chosen one (-1: none). The choices stand one under the other where the group's
// height holds them, else in as many columns as that takes (filled top to bottom); EmLinha puts
// them side by side and EmColunas in a given number of columns.
#include <QGroupBox>
#include <QList>
#include <QStringList>

class QRadioButton;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& titulo, const QStringList& itens, QWidget* parent = nullptr);
    int ItemIndex() const;
    void setItemIndex(int indice);
    QRadioButton* Item(int indice) const { return itens_.value(indice); }
    int count() const { return static_cast<int>(itens_.size()); }
    // The choices side by side.
    void EmLinha();
    // The choices in that many columns, filled top to bottom and then the next column.
    void EmColunas(int colunas);
    // Room for the title and every choice as they are laid out.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // A choice clicked by the user (not one set by the code).
    void escolhido(int indice);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OrganizaItens();
    QList<QRadioButton*> itens_;
    int colunas_ = 0;   // 0: as many as the height takes
};
