# vellaro.pl: lets vellaro-relay --via irssi play the editor's pictures
# through this irssi, in your channel and as your own messages.
#
# Load it once with /script load vellaro.pl (or put it in
# ~/.irssi/scripts/autorun/). It listens on the UNIX socket vellaro.sock in
# irssi's home directory, open to you alone, and answers one line for each
# line the relay sends:
#   check NETWORK CHANNEL       ok when irssi is in CHANNEL
#   say NETWORK CHANNEL TEXT    says TEXT in CHANNEL, as if you had typed it
# NETWORK is a network's tag, or * for the one network where irssi is in
# CHANNEL. The answer is "ok", or "refused" and the reason. TEXT is sent as
# it is, never taken for a command. It keeps at most 8 clients (the relay
# needs one, for a moment each request) and drops one that stays silent for
# 5 seconds.

use strict;
use warnings;

use Irssi;
use IO::Socket::UNIX;
use Socket qw(SOCK_STREAM);
use Time::HiRes qw(time);

our $VERSION = '1.0';
our %IRSSI = (
    authors     => 'Vellaro',
    name        => 'vellaro',
    description => 'Says what vellaro-relay plays in your channel, as your own messages',
);

# A request is far shorter; a client that sends more without a line end is dropped.
use constant MAX_REQUEST => 4096;
# So that idle clients cannot use up irssi's file descriptors: the one idle
# longest goes to make room for a new one.
use constant MAX_CLIENTS => 8;
use constant IDLE_SECONDS => 5;

my $path = Irssi::get_irssi_dir() . '/vellaro.sock';
my $listener;
my $listener_tag;
my $idle_tag;
my $pause_tag;
my %clients;    # by file number: { socket, tag, inbox, heard (when it last sent) }

sub say_error {
    Irssi::print("vellaro: $_[0]", MSGLEVEL_CLIENTERROR);
}

# The channel record of name on network ('*' for any), or why there is none.
sub find_channel {
    my ($network, $name) = @_;
    my @servers;
    if ($network eq '*') {
        @servers = Irssi::servers();
    } else {
        my $server = Irssi::server_find_tag($network);
        return (undef, "not connected to a network $network") if !$server;
        @servers = ($server);
    }
    my @found = grep { defined $_ && $_->{joined} }
                map { $_->can('channel_find') ? $_->channel_find($name) : undef } @servers;
    my $where = $network eq '*' ? '' : " on $network";
    return (undef, "not in $name$where") if !@found;
    return (undef, "in $name on several networks ("
                   . join(', ', map { $_->{server}{tag} } @found) . ')')
        if @found > 1;
    return ($found[0], undef);
}

sub answer_request {
    my ($line) = @_;
    my ($verb, $network, $name, $text) = split / /, $line, 4;
    return 'refused an empty request' if !defined $verb;
    if ($verb eq 'check' && defined $name && !defined $text) {
        my (undef, $why) = find_channel($network, $name);
        return defined $why ? "refused $why" : 'ok';
    }
    if ($verb eq 'say' && defined $text && length $text) {
        return 'refused the text holds a line break or a NUL' if $text =~ /[\r\n\0]/;
        my ($channel, $why) = find_channel($network, $name);
        return "refused $why" if defined $why;
        my $server = $channel->{server};
        # Straight to the server and to the window, as /msg does: no command
        # parsing, no expansion, nothing in the text can run.
        $server->send_message($channel->{name}, $text, 0);
        Irssi::signal_emit('message own_public', $server, $text, $channel->{name});
        return 'ok';
    }
    return 'refused not a request of this script';
}

sub drop_client {
    my ($fileno) = @_;
    my $client = delete $clients{$fileno} or return;
    Irssi::input_remove($client->{tag});
    close $client->{socket};
}

sub read_client {
    my ($fileno) = @_;
    my $client = $clients{$fileno} or return;
    my $got = sysread($client->{socket}, my $data, 4096);
    if (!defined $got) {
        return if $!{EAGAIN} || $!{EWOULDBLOCK} || $!{EINTR};
        drop_client($fileno);
        return;
    }
    if ($got == 0) {
        drop_client($fileno);
        return;
    }
    $client->{heard} = time;
    $client->{inbox} .= $data;
    while ($client->{inbox} =~ s/\A([^\n]*)\n//) {
        my $answer = answer_request($1) . "\n";
        my $written = syswrite($client->{socket}, $answer);
        if (!defined $written || $written != length $answer) {
            drop_client($fileno);
            return;
        }
    }
    drop_client($fileno) if length $client->{inbox} > MAX_REQUEST;
}

sub drop_idle_clients {
    my $now = time;
    drop_client($_) for grep { $now - $clients{$_}{heard} >= IDLE_SECONDS } keys %clients;
}

sub listen_again {
    $pause_tag = undef;
    $listener_tag = Irssi::input_add(fileno($listener), Irssi::INPUT_READ, \&accept_client, undef);
}

sub accept_client {
    my $socket = $listener->accept();
    if (!$socket) {
        return if $!{EAGAIN} || $!{EWOULDBLOCK} || $!{EINTR};
        # Out of file descriptors, say: the waiting connection would wake
        # irssi again at once, so listen again in a second.
        Irssi::input_remove($listener_tag);
        $listener_tag = undef;
        $pause_tag = Irssi::timeout_add_once(1000, \&listen_again, undef);
        return;
    }
    if (keys %clients >= MAX_CLIENTS) {
        my ($idlest) = sort { $clients{$a}{heard} <=> $clients{$b}{heard} } keys %clients;
        drop_client($idlest);
    }
    $socket->blocking(0);
    my $fileno = fileno($socket);
    $clients{$fileno} = {
        socket => $socket,
        inbox  => '',
        heard  => time,
        tag    => Irssi::input_add($fileno, Irssi::INPUT_READ, \&read_client, $fileno),
    };
}

sub start_listening {
    if (-e $path) {
        if (!-S _) {
            say_error("$path is not a socket; not listening");
            return;
        }
        # A socket that answers belongs to another irssi; one that does not
        # is left over from an irssi that ended.
        if (IO::Socket::UNIX->new(Type => SOCK_STREAM, Peer => $path)) {
            say_error("another irssi listens on $path already; not listening");
            return;
        }
        unlink $path;
    }
    my $umask = umask(0177);
    $listener = IO::Socket::UNIX->new(Type => SOCK_STREAM, Local => $path, Listen => 5);
    umask($umask);
    if (!$listener) {
        say_error("cannot listen on $path: $!");
        return;
    }
    chmod 0600, $path;
    $listener->blocking(0);
    $listener_tag = Irssi::input_add(fileno($listener), Irssi::INPUT_READ, \&accept_client, undef);
    $idle_tag = Irssi::timeout_add(1000, \&drop_idle_clients, undef);
    Irssi::print("vellaro: listening on $path for vellaro-relay");
}

sub UNLOAD {
    drop_client($_) for keys %clients;
    return if !$listener;
    Irssi::input_remove($listener_tag) if defined $listener_tag;
    Irssi::timeout_remove($pause_tag) if defined $pause_tag;
    Irssi::timeout_remove($idle_tag);
    close $listener;
    unlink $path;
}

start_listening();
