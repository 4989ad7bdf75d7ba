/*
 * Asks for the past recharges, builds a row for each and keeps track of which ones were read.
 * OnEnter clears the old lists and sends the request, OnMails fills mails_ and rows_ at matching
 * indexes, and OpenMail uses one index for both. Read marks live in PlayerPrefs under the order
 * id, so they outlast the dialog. serial_ ties an answer to the opening that asked for it.
 */
#include "pay/MailDialog.h"

#include <charconv>

#include "core/NumberFormat.h"
#include "core/SDialogManager.h"
#include "core/UGUIExtensions.h"
#include "core/Util.h"
#include "pay/MailDataView.h"
#include "pay/WebPayManager.h"
#include "platform/engine/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace pay {
namespace {

using core::UGUIExtensions;
using platform::Transform;

void Show(Transform* root, std::string_view path, bool shown) {
    if (!root) return;
    if (Transform* t = root->Find(path)) t->gameObject()->SetActive(shown);
}

void SetText(Transform* root, std::string_view path, const std::string& text) {
    if (auto* t = UGUIExtensions::FindCom<platform::Text>(root, path)) t->text = text;
}

}  // namespace

std::string MailDialog::ReadMarkKey(const std::string& orderId) {
    return "mail_" + orderId;
}

bool MailDialog::IsRead(const std::string& orderId) {
    return platform::PlayerPrefs::GetInt(ReadMarkKey(orderId), 0) == 1;
}

std::string MailDialog::TimeText(const std::string& createTime) {
    int64_t millis = 0;
    const char* end = createTime.data() + createTime.size();
    auto [ptr, ec] = std::from_chars(createTime.data(), end, millis);
    // The whole string must be digits: "12ab" stops at the a, and a number beyond 64 bits sets ec.
    // A minus sign would parse, so it is refused by hand.
    if (createTime.empty() || createTime[0] == '-' || ec != std::errc() || ptr != end) return "";
    // The row's format ends with the year 9999; later times would read as nonsense.
    constexpr int64_t kLastMillis = 253402300799999;  // 9999/12/31 23:59:59.999
    if (millis > kLastMillis) return "";
    // 1700000000999 becomes 1700000000 seconds; the milliseconds are dropped.
    return core::Util::ConvertTimestampToDateTime(millis / 1000);
}

void MailDialog::OnEnter() {
    mails_.clear();
    rows_.clear();
    ShowMode(Loading);
    int serial = serial_;
    std::weak_ptr<core::SDialog> weak = weak_from_this();
    WebPayManager::instance().GetMailHistory(
        [weak, serial](const std::vector<PayNetReward>& mails) {
            auto self = std::static_pointer_cast<MailDialog>(weak.lock());
            // The weak pointer keeps a pending request from holding the dialog alive. Closing an
            // opening that asked with serial 0 raises serial_ to 1, so its late answer is dropped
            // even if the dialog is open again.
            if (!self || !self->isOpen() || self->serial_ != serial) return;
            self->OnMails(mails);
        });
}

void MailDialog::InitTouchListener() {
    AddButtonClick("bg/back", [this] { Close(); });
}

void MailDialog::ShowMode(Mode mode) {
    mode_ = mode;
    Transform* root = panel();
    if (!root) return;
    if (Transform* t = UGUIExtensions::FindChildByName(root, "load"))
        t->gameObject()->SetActive(mode == Loading);
    if (Transform* t = UGUIExtensions::FindChildByName(root, "empty"))
        t->gameObject()->SetActive(mode == Empty);
    if (Transform* t = UGUIExtensions::FindChildByName(root, "list"))
        t->gameObject()->SetActive(mode == List);
}

void MailDialog::OnMails(const std::vector<PayNetReward>& mails) {
    mails_ = mails;
    if (mails_.empty()) {
        ShowMode(Empty);
        return;
    }
    ShowMode(List);
    Transform* root = panel();
    Transform* templ = root ? UGUIExtensions::FindChildByName(root, "historyItem") : nullptr;
    Transform* content = root ? UGUIExtensions::FindChildByName(root, "Content") : nullptr;
    if (!templ) return;
    if (!content) content = templ->parent();
    for (size_t i = 0; i < mails_.size(); ++i) {
        const PayNetReward& m = mails_[i];
        // The first mail uses the template itself. Copies are taken after that row is filled, so
        // each pass sets all the texts and both marks anew.
        platform::GameObject* row =
            i == 0 ? templ->gameObject() : platform::Instantiate(templ->gameObject(), content);
        row->SetActive(true);
        Transform* t = &row->transform();
        SetText(t, "time", TimeText(m.createTime));
        SetText(t, "title",
                std::to_string(m.itemCount) + " " +
                    (m.itemType == 1 ? std::string("Gems") : m.customize));
        SetText(t, "amount", "$" + core::NumberFormat::General(m.amount));
        bool read = IsRead(m.orderId);
        Show(t, "open", read);
        Show(t, "noOpen", !read);
        rows_.emplace_back(row);
        if (auto* button = row->GetComponent<platform::Button>()) {
            // Drops the listeners the row already had, so that a press opens mail i and nothing
            // else.
            button->onClick.RemoveAllListeners();
            AddButtonClick(
                button, [this, i] { OpenMail(i); }, 0.5f);
        }
    }
}

void MailDialog::OpenMail(size_t i) {
    if (i >= mails_.size()) return;
    // A copy, so the mail stays whole even if mails_ is refilled during the calls below.
    const PayNetReward mail = mails_[i];
    // Without a template rows_ stays empty, but the mail is still marked as read and opened.
    if (i < rows_.size() && rows_[i]) {
        Transform* t = &rows_[i]->transform();
        Show(t, "open", true);
        Show(t, "noOpen", false);
    }
    platform::PlayerPrefs::SetInt(ReadMarkKey(mail.orderId), 1);
    platform::PlayerPrefs::Save();
    core::SDialogManager::instance().OpenDialog<MailDataView>({mail});
}

}  // namespace pay
