#include "google_commands.h"

#include "command_bridge.h"
#include "google_account.h"

using namespace Qt::StringLiterals;

void registerGoogleCommands(CommandBridge& bridge, GoogleServices services) {
    // Lives as long as the commands; the bridge is its parent so it goes with them.
    auto* account = new GoogleAccount(std::move(services), &bridge);
    bridge.addAsyncCommand(u"google_status"_s, {},
                           [account](const CommandArguments&, CommandReply reply) {
                               account->status(std::move(reply));
                           });
    const Argument<QString> id{u"id"_s};
    const Argument<QString> secret{u"secret"_s};
    bridge.addAsyncCommand(
        u"google_set_client"_s, {id, secret},
        [account, id, secret](const CommandArguments& arguments, CommandReply reply) {
            account->setClient(arguments.value(id), arguments.value(secret), std::move(reply));
        });
    bridge.addAsyncCommand(u"google_connect"_s, {},
                           [account](const CommandArguments&, CommandReply reply) {
                               account->signIn(std::move(reply));
                           });
    const Argument<QString> url{u"url"_s};
    bridge.addAsyncCommand(u"google_get"_s, {url},
                           [account, url](const CommandArguments& arguments, CommandReply reply) {
                               account->get(arguments.value(url), std::move(reply));
                           });
    bridge.addAsyncCommand(u"google_disconnect"_s, {},
                           [account](const CommandArguments&, CommandReply reply) {
                               account->disconnectAccount(std::move(reply));
                           });
}
