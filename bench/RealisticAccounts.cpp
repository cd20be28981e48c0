/*
 * Builds benchmark account rows from one std::mt19937 seeded by the caller, so the same seed and
 * count give the same rows. Every random choice goes through pick, and the fields are drawn in a
 * fixed order. RealisticRecordText only joins what RealisticAccounts returns.
 */
#include "bench/RealisticAccounts.h"

#include <iterator>
#include <random>

#include "recordfile/RecordText.h"

namespace bench {

std::vector<std::vector<std::string>> RealisticAccounts(size_t accounts, unsigned seed) {
    std::mt19937 random(seed);
    // Gives a value in 0..n-1 (pick(10) gives 0 to 9). Every caller passes a nonzero constant or
    // array size.
    auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
    auto chance = [&](int percent) { return static_cast<int>(pick(100)) < percent; };
    auto digits = [&](size_t n) {
        std::string text;
        for (size_t i = 0; i < n; ++i) text += static_cast<char>('0' + pick(10));
        return text;
    };
    auto letters = [&](size_t n) {
        std::string text;
        for (size_t i = 0; i < n; ++i) text += static_cast<char>('a' + pick(26));
        return text;
    };
    const char* categories[] = {"网络游戏", "电子邮箱", "社交软件", "网上银行", "购物网站", "工作", "论坛", "视频网站"};
    const char* names[] = {"张伟", "王芳", "李娜", "刘洋", "陈静", "杨磊", "赵敏", "黄晓明", "欧阳娜娜"};
    const char* notes[] = {"常用账号", "小号，很少登录", "已绑定手机和微信", "密保问题是小学名字", "公司统一分配",
                           "备用", "2019年注册，会员到期前续费", "游戏里的角色名是风之子"};
    const char* mailDomains[] = {"@qq.com", "@163.com", "@126.com", "@gmail.com", "@sina.com"};
    const char* sites[] = {"https://mail.qq.com/cgi-bin/loginpage", "https://login.taobao.com/member/login.jhtml",
                           "https://weibo.com/login.php?entry=home", "https://passport.bilibili.com/login",
                           "https://passport.jd.com/new/login.aspx?ReturnUrl=home", "https://www.zhihu.com/signin"};
    const std::string passwordCharacters = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789!@#$%";

    std::vector<std::vector<std::string>> rows;
    rows.reserve(accounts);
    for (size_t i = 0; i < accounts; ++i) {
        std::string password;
        // The length is drawn first, 10 + pick(8), so 10 to 17 characters from passwordCharacters.
        for (size_t n = 10 + pick(8); n > 0; --n) password += passwordCharacters[pick(passwordCharacters.size())];
        // kind 0-4 (half the rows) gives 9 to 11 digits, 5-7 gives letters, six digits and a mail
        // domain, and 8-9 gives letters and four digits.
        const size_t kind = pick(10);
        std::string account = kind < 5   ? digits(9 + pick(3))
                              : kind < 8 ? letters(4 + pick(4)) + digits(6) + mailDomains[pick(std::size(mailDomains))]
                                         : letters(5 + pick(5)) + digits(4);
        // One draw serves both the 18-character ID field and the name, so the two are filled or
        // empty together.
        const bool realName = chance(65);
        std::string note = chance(85) ? notes[pick(std::size(notes))] : "";
        if (chance(75)) note += std::string("，") + notes[pick(std::size(notes))];
        // Elements of a braced list are evaluated left to right, which keeps the draws, and so the
        // rows, the same for a given seed.
        rows.push_back({
            categories[pick(std::size(categories))],
            account,
            password,
            chance(85) ? "1" + std::string(1, "3578"[pick(4)]) + digits(9) : "",
            chance(75) ? letters(5 + pick(6)) + digits(3) + mailDomains[pick(std::size(mailDomains))] : "",
            realName ? digits(17) + (chance(10) ? "X" : digits(1)) : "",
            realName ? names[pick(std::size(names))] : "",
            note,
            chance(92) ? sites[pick(std::size(sites))] + std::string(chance(50) ? "&from=" + digits(8) : "") : "",
        });
    }
    return rows;
}

std::string RealisticRecordText(size_t accounts, unsigned seed) {
    // Joins each row's nine fields with recordfile::FieldSeparator.
    return recordfile::JoinRecordText(RealisticAccounts(accounts, seed), recordfile::FieldSeparator);
}

}  // namespace bench
