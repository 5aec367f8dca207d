#pragma once

// The cached Google access token; it gets its content and lock when the sign-in joins the host.
class GoogleSession {};
