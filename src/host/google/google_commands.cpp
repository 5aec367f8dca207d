/*
 * Connects the five Google bridge commands to one GoogleAccount, created here and shared by them
 * all. Each handler only passes its arguments and its reply on; the account calls that reply when
 * its work is done, which may be long after the handler has returned.
 */
#include "google_commands.h"

#include "command_bridge.h"
#include "google_account.h"
#include "host_commands.h"

void registerGoogleCommands(CommandBridge& bridge, GoogleServices services) {
    // Lives as long as the commands; the bridge is its parent so it goes with them.
    auto* account = new GoogleAccount(std::move(services), &bridge);
    // The pointer is captured by value, as the local variable is gone by the time a command runs.
    bridge.addAsyncCommand(
        host_commands::google_status,
        [account](AnswerReply<GoogleStatus> reply) { account->status(std::move(reply)); });
    bridge.addAsyncCommand(
        host_commands::google_set_client,
        [account](const QString& id, const QString& secret, AnswerReply<Nothing> reply) {
            account->setClient(id, secret, std::move(reply));
        });
    bridge.addAsyncCommand(host_commands::google_connect, [account](AnswerReply<Nothing> reply) {
        account->signIn(std::move(reply));
    });
    bridge.addAsyncCommand(host_commands::google_get,
                           [account](const QString& url, AnswerReply<QString> reply) {
                               account->get(url, std::move(reply));
                           });
    bridge.addAsyncCommand(host_commands::google_disconnect, [account](AnswerReply<Nothing> reply) {
        account->disconnectAccount(std::move(reply));
    });
}
