#include "platform/qt_draw.h"

#include "platform/surface_view.h"

#include <QEvent>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <algorithm>

namespace {

constexpr QImage::Format backformat = QImage::Format_ARGB32_Premultiplied;

TQtDrawMode& defaultdrawmode()
{
    static TQtDrawMode mode = TQtDrawMode::automatic;
    return mode;
}

QColor toqcolor(TAndorraColor c)
{
    return QColor(c.r, c.g, c.b, c.a);
}

// Keeps the view covering its panel whenever the panel changes size.
class TPanelFollower final : public QObject {
public:
    TPanelFollower(QWidget* panel, QWidget* view) : QObject(nullptr), panel(panel), view(view)
    {
        panel->installEventFilter(this);
    }
    ~TPanelFollower() override
    {
        if (panel)
            panel->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == panel && event->type() == QEvent::Resize && view && panel)
            view->setGeometry(panel->rect());
        return false;
    }

private:
    QPointer<QWidget> panel;
    QPointer<QWidget> view;
};

bool probeopengl()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    QOpenGLContext context;
    if (!context.create())
        return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return false;
    context.doneCurrent();
    return true;
}

} // namespace

// ---- TQtCanvas ----

void TQtCanvas::SetPenColor(TAndorraColor colour)
{
    if (colour != pen)
        flushlines();
    pen = colour;
}

void TQtCanvas::SetBrushColor(TAndorraColor colour)
{
    brush = colour;
}

void TQtCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    flushlines();
    QPainter* p = surface.painter();
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (!p || right <= left || bottom <= top)
        return;
    // Border and inside are filled separately so that every pixel is blended
    // exactly once, also with translucent colours.
    const int w = right - left, h = bottom - top;
    if (w > 2 && h > 2)
        p->fillRect(QRect(left + 1, top + 1, w - 2, h - 2), toqcolor(brush));
    const QColor outline = toqcolor(pen);
    p->fillRect(QRect(left, top, w, 1), outline);
    if (h > 1)
        p->fillRect(QRect(left, bottom - 1, w, 1), outline);
    if (h > 2) {
        p->fillRect(QRect(left, top + 1, 1, h - 2), outline);
        if (w > 1)
            p->fillRect(QRect(right - 1, top + 1, 1, h - 2), outline);
    }
}

void TQtCanvas::Polygon(const std::vector<std::pair<int, int>>& points)
{
    flushlines();
    QPainter* p = surface.painter();
    if (!p || points.size() < 3)
        return;
    polygonpoints.clear();
    for (const auto& [x, y] : points)
        polygonpoints.emplace_back(x, y);
    p->setPen(Qt::NoPen);
    p->setBrush(toqcolor(brush));
    p->drawPolygon(polygonpoints.data(), static_cast<int>(polygonpoints.size()));
}

void TQtCanvas::MoveTo(int x, int y)
{
    penx = x;
    peny = y;
}

void TQtCanvas::LineTo(int x, int y)
{
    lines.emplace_back(penx, peny, x, y);
    penx = x;
    peny = y;
}

void TQtCanvas::flushlines()
{
    if (lines.empty())
        return;
    if (QPainter* p = surface.painter()) {
        // A flat cap leaves out the end point, like the classic canvases.
        p->setPen(QPen(toqcolor(pen), 1, Qt::SolidLine, Qt::FlatCap));
        p->setBrush(Qt::NoBrush);
        p->drawLines(lines.data(), static_cast<int>(lines.size()));
    }
    lines.clear();
}

// ---- TQtImage ----

void TQtImage::LoadFromGraphic(const TAdBitmap& bitmap)
{
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0) {
        texture = QImage();
        return;
    }
    // The bitmap's 0xAARRGGBB values are exactly QImage's ARGB32 pixels; wrap
    // them without copying, then convert once into the back buffer's format.
    const QImage view(reinterpret_cast<const uchar*>(bitmap.Data()), bitmap.Width(), bitmap.Height(),
                      static_cast<qsizetype>(bitmap.Width()) * 4, QImage::Format_ARGB32);
    texture = view.convertToFormat(backformat);
}

void TQtImage::Draw(TAdDraw& surface, int x, int y, int)
{
    if (auto* qtsurface = dynamic_cast<TQtDraw*>(&surface); qtsurface && !texture.isNull())
        qtsurface->drawimage(texture, x, y);
}

// ---- TQtDraw ----

TQtDraw::TQtDraw(QWidget* parent, TQtDrawMode mode) : panel(parent), drawmode(mode) {}

TQtDraw::~TQtDraw()
{
    Release();
}

TQtDrawMode TQtDraw::defaultmode()
{
    return defaultdrawmode();
}

void TQtDraw::setdefaultmode(TQtDrawMode mode)
{
    defaultdrawmode() = mode;
}

bool TQtDraw::openglavailable()
{
    static const bool available = probeopengl();
    return available;
}

bool TQtDraw::Initialize()
{
    Release();
    if (!panel || drawmode == TQtDrawMode::fail)
        return false;
    opengl = drawmode == TQtDrawMode::automatic && openglavailable();
    QWidget* widget = opengl ? static_cast<QWidget*>(new TOpenGLSurfaceView(panel))
                             : static_cast<QWidget*>(new TRasterSurfaceView(panel));
    viewwidget = widget;
    widget->setGeometry(panel->rect());
    widget->show();
    resizewatcher = std::make_unique<TPanelFollower>(panel, widget);
    back = QImage(panel->size(), backformat);
    back.fill(Qt::white);
    return true;
}

void TQtDraw::Restore()
{
    if (!CanDraw() || !panel)
        return;
    endpainting();
    back = QImage(panel->size(), backformat);
    back.fill(Qt::white);
    viewwidget->setGeometry(panel->rect());
}

void TQtDraw::Release()
{
    endpainting();
    resizewatcher.reset();
    delete viewwidget.data();
    back = QImage();
    opengl = false;
}

TSurfaceView* TQtDraw::view() const
{
    return dynamic_cast<TSurfaceView*>(viewwidget.data());
}

QPainter* TQtDraw::painter()
{
    if (!CanDraw() || back.isNull())
        return nullptr;
    if (!backpainter.isActive())
        backpainter.begin(&back);
    return &backpainter;
}

void TQtDraw::endpainting()
{
    canvas.flushlines();
    if (backpainter.isActive())
        backpainter.end();
}

void TQtDraw::drawimage(const QImage& image, int x, int y)
{
    canvas.flushlines();
    if (QPainter* p = painter())
        p->drawImage(QPoint(x, y), image);
}

void TQtDraw::ClearSurface(std::uint32_t colour)
{
    canvas.flushlines();
    if (!CanDraw() || back.isNull())
        return;
    const QColor fill(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                      static_cast<int>((colour >> 16) & 0xFF));
    if (backpainter.isActive()) {
        backpainter.setCompositionMode(QPainter::CompositionMode_Source);
        backpainter.fillRect(back.rect(), fill);
        backpainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        back.fill(fill);
    }
}

void TQtDraw::BeginScene()
{
    painter();
}

void TQtDraw::EndScene()
{
    endpainting();
}

void TQtDraw::Flip()
{
    endpainting();
    if (TSurfaceView* v = view()) {
        front = back;
        v->present(front);
    }
}

std::unique_ptr<TAdImage> TQtDraw::CreateImage()
{
    return std::make_unique<TQtImage>();
}
