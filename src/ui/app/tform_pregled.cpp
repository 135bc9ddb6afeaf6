/*
 * Builds the main window and switches it between its logged-out and logged-in looks on request.
 * The pages are made in Tab order, so an enum value serves as tab index throughout. The first page
 * stacks the splash panel and the overview area, and the user tab holds the user panel; the
 * remaining pages start with a label that setTabContent() replaces. The constructor needs the
 * panels before the pages, and the menus before showLoggedOut(). Status texts pass straight
 * through to the status panels.
 */
#include "ui/app/tform_pregled.h"

#include "core/app/connectiontexts.h"
#include "ui/app/splashpanel.h"
#include "ui/app/statuspanels.h"
#include "ui/app/userpanel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zuva::app {

namespace {
const QColor kPageBlue(0, 108, 217);
constexpr int kMinimumWidth = 906;

// A panel placed on a blue page keeps the normal window colours of its own.
void keepOwnColours(QWidget *w)
{
    w->setAutoFillBackground(true);
    // Roles set one by one count as the widget's own; a default palette would inherit the blue.
    const QPalette app = QApplication::palette();
    QPalette own = w->palette();
    for (auto role : { QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text, QPalette::Button,
             QPalette::ButtonText })
        own.setColor(role, app.color(role));
    w->setPalette(own);
}

// The page must already have its layout. The text is white because the label lies directly on the
// blue.
void placeholder(QWidget *page, const QString &text)
{
    auto *l = new QLabel(text, page);
    l->setObjectName(QStringLiteral("placeholder"));
    l->setAlignment(Qt::AlignCenter);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(pal);
    page->layout()->addWidget(l);
}
} // namespace

TForm_pregled::TForm_pregled(data::Dataset &users, QWidget *parent)
    : QMainWindow(parent)
    , m_tabs(new QTabWidget(this))
    , m_firstPage(new QStackedWidget)
    , m_splash(new SplashPanel)
    , m_overviewArea(new QWidget)
    , m_userPanel(new UserPanel(users))
    , m_status(new StatusPanels)
{
    setObjectName(QStringLiteral("TForm_pregled"));

    m_tabs->setObjectName(QStringLiteral("pcGlavni"));
    m_tabs->setAutoFillBackground(true);
    QPalette blue = m_tabs->palette();
    blue.setColor(QPalette::Window, kPageBlue);
    m_tabs->setPalette(blue);
    static const char16_t *const titles[]
        = { u"Pregled podataka", u"Tabela podataka", u"Graf podataka", u"Konfiguracija prikaza", u"Korisnik/Dojava" };
    // Page i is made for Tab(i) and takes the title at the same position, so the titles, the enum
    // and the tab indexes have to change together. The layouts in makePage() take over the first
    // page's stack and the user panel, which were created without a parent.
    for (int i = 0; i < 5; ++i)
        m_tabs->addTab(makePage(Tab(i)), QString::fromUtf16(titles[i]));
    setCentralWidget(m_tabs);

    m_overviewArea->setObjectName(QStringLiteral("overviewArea"));
    new QVBoxLayout(m_overviewArea);
    m_overviewArea->layout()->setContentsMargins(0, 0, 0, 0);
    keepOwnColours(m_overviewArea);
    {
        auto *l = new QLabel(QStringLiteral("Pregled zadnjih podataka"), m_overviewArea);
        l->setObjectName(QStringLiteral("placeholder"));
        l->setAlignment(Qt::AlignCenter);
        m_overviewArea->layout()->addWidget(l);
    }
    m_firstPage->addWidget(m_splash);
    m_firstPage->addWidget(m_overviewArea);
    keepOwnColours(m_userPanel);

    auto *bar = statusBar();
    bar->setSizeGripEnabled(false);
    bar->addWidget(m_status, 1);
    bar->setToolTipDuration(10000); // hints stay visible 10 s

    // m_adminMenu is null until this has run, and showLoggedOut() dereferences it. The size set
    // below also needs the finished menu bar for its height.
    buildMenus();
    showLoggedOut();

    // Client area 850 x 650 within the minimum width of 906. Neither may shrink below the start;
    // the window may grow and be maximised (the tabs are laid out to be whole at the narrowest).
    resize(std::max(850, kMinimumWidth), 650 + menuBar()->sizeHint().height());
    setMinimumSize(size());
}

TForm_pregled::~TForm_pregled() = default;

QWidget *TForm_pregled::makePage(Tab tab)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tab%1").arg(int(tab)));
    page->setAutoFillBackground(true);
    QPalette blue = page->palette();
    blue.setColor(QPalette::Window, kPageBlue);
    page->setPalette(blue);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    switch (tab) {
    case TabPregled:
        layout->addWidget(m_firstPage);
        break;
    case TabKorisnik:
        layout->addWidget(m_userPanel);
        break;
    case TabTabela:
        placeholder(page, QStringLiteral("Tabela podataka"));
        break;
    case TabGraf:
        placeholder(page, QStringLiteral("Graf podataka"));
        break;
    case TabKonfiguracija:
        placeholder(page, QStringLiteral("Konfiguracija prikaza"));
        break;
    }
    return page;
}

void TForm_pregled::buildMenus()
{
    auto *bar = menuBar();
    m_adminMenu = bar->addMenu(QStringLiteral("Admin funkcije"));
    m_adminMenu->setObjectName(QStringLiteral("mnuAdmin"));
    // The administration actions start disabled and setAdministrator() enables them; the three
    // actions placed directly on the bar below are not disabled here.
    auto add = [this](const char16_t *text, const char *name, bool checkable = false) {
        QAction *a = m_adminMenu->addAction(QString::fromUtf16(text));
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(checkable);
        a->setEnabled(false);
        return a;
    };
    m_actKontrola = add(u"Kontrola/promjena podataka", "actKontrola");
    m_actKrivulje = add(u"Krivulje stanice", "actKrivulje");
    m_adminMenu->addSeparator();
    m_actSviKorisnici = add(u"Vidi sve korisnike", "actSviKorisnici", true);
    m_actDodajStanicu = add(u"Dodaj stanicu korisniku", "actDodajStanicu");
    m_actPodaciStanice = add(u"Podaci stanice", "actPodaciStanice");
    m_actNeaktivne = add(u"Vidi neaktivne stanice", "actNeaktivne", true);

    m_actKonfiguracija = bar->addAction(QStringLiteral("Konfiguracija"));
    m_actKonfiguracija->setObjectName(QStringLiteral("actKonfiguracija"));
    m_actPomoc = bar->addAction(QStringLiteral("Pomoć"));
    m_actPomoc->setObjectName(QStringLiteral("actPomoc"));
    m_actIzlaz = bar->addAction(QStringLiteral("Izlaz iz programa"));
    m_actIzlaz->setObjectName(QStringLiteral("actIzlaz"));
    // close() goes through closeEvent(), so the close handler is asked here as it is for the
    // window's own button.
    connect(m_actIzlaz, &QAction::triggered, this, &QWidget::close);
}

QAction *TForm_pregled::adminMenuAction() const
{
    return m_adminMenu->menuAction();
}

void TForm_pregled::setOverviewPanel(QWidget *panel)
{
    QLayout *l = m_overviewArea->layout();
    // Deletes whatever the area holds, the starting label or an earlier panel. Pointers to an
    // earlier panel end here, and passing the panel already shown would delete it before it is
    // added. takeAt() hands over the layout item, and the widget has to be fetched from it before
    // the item is deleted.
    while (QLayoutItem *item = l->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    l->addWidget(panel);
}

// Returns the area around the panel, which stays the same object when setOverviewPanel() exchanges
// the content.
QWidget *TForm_pregled::overviewPanel() const
{
    return m_overviewArea;
}

void TForm_pregled::setTabContent(Tab tab, QWidget *content)
{
    QWidget *page = m_tabs->widget(int(tab));
    // The pages of these two tabs hold m_firstPage and m_userPanel, which the loop below would
    // delete while the members still point to them. On this return the content is not adopted and
    // stays with the caller.
    if (tab == TabPregled || tab == TabKorisnik || !page)
        return;
    QLayout *l = page->layout();
    while (QLayoutItem *item = l->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    keepOwnColours(content);
    l->addWidget(content);
}

QString TForm_pregled::message() const
{
    return m_status->text(1);
}

void TForm_pregled::setMessage(const QString &text)
{
    m_status->setText(1, text);
    const QString hint = statusHintFor(text);
    statusBar()->setToolTip(hint);
    m_status->setToolTip(hint);
}

QString TForm_pregled::statusHint() const
{
    return statusBar()->toolTip();
}

QString TForm_pregled::connectionPanel() const
{
    return m_status->text(0);
}

void TForm_pregled::setConnectionPanel(const QString &text)
{
    m_status->setText(0, text);
}

void TForm_pregled::setClockColor(const QColor &color)
{
    m_status->setClockColor(color);
}

void TForm_pregled::setBusy(bool busy)
{
    m_status->setBusy(busy);
}

// The message panel and the enabled state of the single menu actions are left as they are;
// showLoggedIn() and setAdministrator() deal with those.
void TForm_pregled::showLoggedOut()
{
    setWindowTitle(QStringLiteral("ZUVA - Pregled"));
    m_firstPage->setCurrentWidget(m_splash);
    m_userPanel->hide();
    setDataTabsVisible(false);
    m_tabs->setCurrentIndex(TabPregled);
    adminMenuAction()->setVisible(false);
    adminMenuAction()->setEnabled(false);
}

// Leaves the data tabs and the administration menu as they are; setDataTabsVisible() and
// setAdministrator() have to be called for them.
void TForm_pregled::showLoggedIn()
{
    m_userPanel->show();
    m_firstPage->setCurrentWidget(m_overviewArea);
    setMessage(QString());
}

void TForm_pregled::setDataTabsVisible(bool visible)
{
    for (int t = TabTabela; t <= TabKorisnik; ++t)
        m_tabs->setTabVisible(t, visible);
}

// Tells whether the tab is present in the tab bar, not whether it is the current one.
bool TForm_pregled::isTabShown(Tab tab) const
{
    return m_tabs->isTabVisible(int(tab));
}

void TForm_pregled::setPanelsEnabled(bool enabled)
{
    m_overviewArea->setEnabled(enabled);
    m_userPanel->setEnabled(enabled);
}

void TForm_pregled::setAdministrator(bool admin)
{
    adminMenuAction()->setVisible(admin);
    adminMenuAction()->setEnabled(admin);
    for (QAction *a :
        { m_actKontrola, m_actKrivulje, m_actSviKorisnici, m_actDodajStanicu, m_actPodaciStanice, m_actNeaktivne })
        a->setEnabled(admin);
    // The list holds QPointers, which turn null when a control is destroyed elsewhere, so such
    // entries are skipped. as_const keeps the loop from detaching the list.
    for (QWidget *w : std::as_const(m_adminControls))
        if (w)
            w->setEnabled(admin);
    m_userPanel->setAdministrator(admin);
}

// The control keeps its present state until the next setAdministrator() call, which is when the
// list is gone through.
void TForm_pregled::addAdministratorControl(QWidget *control)
{
    m_adminControls << control;
}

void TForm_pregled::closeEvent(QCloseEvent *event)
{
    // Without a handler the window closes. A handler that returns false keeps it open, because the
    // ignored event cancels the close.
    if (m_closeHandler && !m_closeHandler()) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace zuva::app
