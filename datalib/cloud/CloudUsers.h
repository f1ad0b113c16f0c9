#pragma once

#include <optional>

#include <QString>

#include "cloud/CloudError.h"
#include "tallycore_export.h"

class PgConnection;

// Adds a user to the cloud database: a login role with a generated password, a member of
// zestra_users, and an account row with its quota and its secret notification channel.
class TALLYCORE_EXPORT CloudUsers {
public:
    struct User {
        QString name;
        // postgresql://name:password@host:port/database: all the application needs.
        QString uri;
        qint64 quotaBytes = 0;
    };

    static constexpr qint64 defaultQuotaBytes = 1024LL * 1024 * 1024;

    // Absent with `error` for a name no role can have (InvalidName), a role that exists
    // already (UserExists), a database without the schema (SchemaMissing) or the server's
    // refusal. Nothing is left behind by a failure.
    static std::optional<User> add(PgConnection& admin, const QString& name, qint64 quotaBytes,
                                   CloudError& error);

    // Empty when `name` can be a role; otherwise why not.
    static QString nameProblem(const QString& name);
    static QString uri(const PgConnection& server, const QString& user, const QString& password);

private:
    static QString generatedPassword();
};
