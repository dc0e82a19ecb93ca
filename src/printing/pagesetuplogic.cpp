#include "printing/pagesetuplogic.h"
#include "app/settings/settingskeys.h"
#include "app/util/conversions.h"
#include "printing/previewengine.h"
#include "printing/printtarget.h"
#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwipsPerMm = 56.7;
// A margin is held to this share of the page, so rows always find room.
constexpr int32_t kLimitShare = 3;
// Beyond this many millimetres every page's limit has long been reached.
constexpr double kMaxMm = 1e6;

int orientationCode(const PrintTarget& target)
{
    return target.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}
}

PageSetupLogic::PageSetupLogic(PreviewPageState& state, PrintTarget& target) : m_state(state), m_target(target) {}

QString PageSetupLogic::millimetres(double twips)
{
    return QString::number(qRound64(twips / kTwipsPerMm));
}

std::optional<int32_t> PageSetupLogic::marginTwips(const QString& text, int32_t limit)
{
    if (!IsNumeric(text))
        return std::nullopt;
    double mm = std::nearbyint(ToDouble(text)); // halves to the even number
    if (mm <= 1)
        mm = 2;
    mm = std::min(mm, kMaxMm);
    // 56.7 twips a millimetre, whole part, in integers so that no product lands a hair below.
    const int64_t twips = int64_t(mm) * 567 / 10;
    return int32_t(std::min<int64_t>(twips, std::max(limit, 0)));
}

PageSetupLogic::Boxes PageSetupLogic::current() const
{
    Boxes b;
    b.top = millimetres(m_state.TopMargin);
    b.left = millimetres(m_state.LeftMargin);
    b.bottom = millimetres(m_state.BottomMargin);
    b.right = millimetres(double(m_state.PageWidth) - m_state.LeftMargin - m_state.TemplateWidth);
    b.landscape = orientationCode(m_target) == 2;
    b.wholeDoc = m_state.WholeDoc;
    return b;
}

bool PageSetupLogic::confirm(const Boxes& boxes)
{
    const auto orientation = boxes.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    m_target.setPageOrientation(orientation);
    // The limits follow the page the batch is laid out on next.
    const QSizeF page = PreviewEngine::pageSizeTwips(m_target.pageLayout(), orientation);
    const auto widthLimit = int32_t(page.width()) / kLimitShare;
    const auto heightLimit = int32_t(page.height()) / kLimitShare;
    m_state.TopMargin = marginTwips(boxes.top, heightLimit).value_or(m_state.TopMargin);
    m_state.LeftMargin = marginTwips(boxes.left, widthLimit).value_or(m_state.LeftMargin);
    m_state.BottomMargin = marginTwips(boxes.bottom, heightLimit).value_or(m_state.BottomMargin);
    m_state.WholeDoc = boxes.wholeDoc;
    m_state.prOrientation = orientationCode(m_target);

    bool ok = Ini::PrinterTopMargin().write(m_state.TopMargin);
    ok = Ini::PrinterLeftMargin().write(m_state.LeftMargin) && ok;
    ok = Ini::PrinterBottomMargin().write(m_state.BottomMargin) && ok;
    ok = Ini::PrinterWholeDoc().write(m_state.WholeDoc ? QStringLiteral("True") : QStringLiteral("False")) && ok;
    ok = Ini::PrinterOrientation().write(m_state.prOrientation) && ok;
    return ok;
}
